// Putting a picture on the system clipboard as a bitmap, replacing what it held.
#pragma once

#include <functional>

class QImage;

// Returns false and shows a message when the clipboard does not take the picture.
bool CopyImageToClipboard(const QImage &image);

// Tests stand in for the clipboard with this hook (true: accepted); returns the previous one.
using TClipboardHook = std::function<bool(const QImage &image)>;
TClipboardHook SetClipboardHook(TClipboardHook hook);
