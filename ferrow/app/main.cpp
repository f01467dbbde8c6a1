// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>

int main()
{
    std::puts("ferrow: the copy tool is being built; nothing to run yet.");
    return 0;
}
