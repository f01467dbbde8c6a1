// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder hand-back from the browser to the copy tool: the browser stores the folder under
// PROFILE_FOLDER (common/ProfileKeys.h), then sends one of these ids over the copy tool's instance
// channel (InstanceChannel.h); the copy tool then reads the folder into the field the id names.
constexpr int ID_PICKED_SOURCE = 1;
constexpr int ID_PICKED_TARGET = 2;

// The per-user name of the running copy tool's local socket: a path in the runtime folder.
// FERROW_INSTANCE_NAME overrides it so tests can run their own instance.
QString CopyToolInstanceName();

// A per-user socket path in the runtime folder: "<dir>/<program>-<uid>", or the value of the
// environment variable overrideVariable when it is set.
QString UserSocketName(const QString &program, const char *overrideVariable);
