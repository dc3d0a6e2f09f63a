/*
 * Turns a failed check into a line on standard output and a question to a replaceable handler,
 * then acts on the answer. AssertFailed builds the text and passes it to ShowAssertDialog, which
 * calls whatever sHandler points to. That pointer is process-wide and starts at the SDL message
 * box.
 */
#include "platform/os/Assert.h"

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace
{
AssertAnswer MessageBoxHandler(const char* text)
{
    const SDL_MessageBoxButtonData buttons[] = {
        {0, 0, "Abort"},
        {0, 1, "Retry"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Ignore"},
    };
    const SDL_MessageBoxData box = {
        SDL_MESSAGEBOX_ERROR, nullptr, "ASSERTION FAILED", text, SDL_arraysize(buttons), buttons, nullptr};
    int pressed = 2;
    if (SDL_ShowMessageBox(&box, &pressed) != 0)
    {
        std::cerr << "Could not show the assertion box: " << SDL_GetError() << std::endl;
        return AssertAnswer::Ignore;
    }
    if (pressed == 0)
        return AssertAnswer::Abort;
    if (pressed == 1)
        return AssertAnswer::Retry;
    // Whatever is neither 0 nor 1 ends here, including SDL's -1 for a box closed without a button.
    return AssertAnswer::Ignore;
}

AssertDialogHandler sHandler = MessageBoxHandler;

bool DebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // For "TracerPid:\t1234" the prefix is 10 characters and atoi skips the tab, so 1234 means
    // attached and 0 means not. If the file cannot be opened, the loop never runs and the answer
    // is false.
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0)
            return std::atoi(line.c_str() + 10) != 0;
    return false;
}

const char* FileName(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\')
            name = c + 1;
    return name;
}
} // namespace

AssertDialogHandler SetAssertDialogHandler(AssertDialogHandler handler)
{
    AssertDialogHandler previous = sHandler;
    // Never left null, since ShowAssertDialog calls it unchecked.
    sHandler = handler != nullptr ? handler : MessageBoxHandler;
    return previous;
}

void ShowAssertDialog(const char* text)
{
    switch (sHandler(text))
    {
    case AssertAnswer::Abort:
        std::exit(-1);
    case AssertAnswer::Retry:
        // SIGTRAP without a debugger would kill the game; then Retry just goes on.
        if (DebuggerAttached())
            std::raise(SIGTRAP);
        break;
    case AssertAnswer::Ignore:
        break;
    }
}

void AssertFailed(const char* expression, const char* file, int line)
{
    const char* name = FileName(file);
    std::cout << " Expression : " << expression << ", Failed in file: " << name << " at line: " << line
              << std::endl;
    // The handler gets a pointer into this local string, valid only during the call.
    const std::string text = std::string("Expression :") + expression + ", Failed in file: " + name +
                             " In line : " + std::to_string(line);
    ShowAssertDialog(text.c_str());
}
