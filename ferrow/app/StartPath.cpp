// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/StartPath.h"

#include "ferrow/app/BatchRun.h"
#include "ferrow/app/CommandLine.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

constexpr const char *GUI_MODULE_NAME = "ferrow-gui.so";
constexpr const char *GUI_ENTRY = "FerrowGuiMain";

// The folder of the running program; empty when /proc cannot say.
std::string ProgramFolder()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string program(path, size_t(n));
    return program.substr(0, program.rfind('/'));
}

// Beside the program in a build, in its private library folder once installed. Never from a
// search path: the environment does not choose what code the program runs.
void *OpenGuiModule()
{
    const std::string folder = ProgramFolder();
    if (folder.empty())
        return nullptr;
    for (const std::string &candidate : {folder + '/' + GUI_MODULE_NAME,
                                         folder + '/' + FERROW_GUI_MODULE_RELDIR + '/' + GUI_MODULE_NAME}) {
        if (::access(candidate.c_str(), F_OK) == 0)
            return ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    return nullptr;
}

} // namespace

StartPath ChooseStartPath(const CFwCommandLineInfo &commandLine, bool hasDisplay)
{
    if (!hasDisplay || commandLine.m_bConsole || commandLine.m_bHelp || commandLine.m_bVersion)
        return StartPath::Console;
    return StartPath::Gui;
}

int RunGuiModule(int argc, char **argv)
{
    void *module = OpenGuiModule();
    using Entry = int (*)(int, char **);
    const auto entry = module ? reinterpret_cast<Entry>(::dlsym(module, GUI_ENTRY)) : nullptr;
    if (!entry) {
        const char *why = ::dlerror();
        std::fprintf(stderr, "ferrow: cannot load the main window (%s): %s\n", GUI_MODULE_NAME,
                     why ? why : "not found beside the program");
        return BATCH_FAILED;
    }
    // Never unloaded: Qt's exit handlers live in it.
    return entry(argc, argv);
}
