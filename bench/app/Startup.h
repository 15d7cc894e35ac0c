// The start-up of the program: the main window first, then the windows created hidden with
// the application, in a fixed order; and their release when the program ends.
#pragma once

// Creates Form1 and then, hidden, the other windows of Forms(). An exception escapes to the
// caller, which reports it; the windows created so far stay in Forms().
void CreateApplicationWindows();

// Releases every window of Forms(), the last created first, and empties the references.
void DestroyApplicationWindows();
