#pragma once

// The engine's checked assumptions. A failed check prints the expression and its place to standard output
// and asks the user through the "ASSERTION FAILED" box: Abort ends the process with exit code -1, Retry
// breaks into an attached debugger, Ignore goes on.
enum class AssertAnswer
{
    Abort,
    Retry,
    Ignore
};

// Shows the box and returns the button pressed. Tests install their own so no screen is needed.
using AssertDialogHandler = AssertAnswer (*)(const char* text);

// Returns the previous handler; null restores the message box.
AssertDialogHandler SetAssertDialogHandler(AssertDialogHandler handler);

// Asks the handler and acts on the answer.
void ShowAssertDialog(const char* text);

void AssertFailed(const char* expression, const char* file, int line);

#define TARKEL_ASSERT(expression)                                                                            \
    do                                                                                                       \
    {                                                                                                        \
        if (!(expression))                                                                                   \
            AssertFailed(#expression, __FILE__, __LINE__);                                                   \
    } while (0)
