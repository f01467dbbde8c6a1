// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder translation unit so the application library has a source until its code lands.
