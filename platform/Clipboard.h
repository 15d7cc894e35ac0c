// Putting a picture (as a bitmap) or text on the system clipboard, replacing what it held.
#pragma once

#include <functional>

class QImage;
class QString;

// Returns false and shows a message when the clipboard does not take the picture.
bool CopyImageToClipboard(const QImage &image);

// Tests stand in for the clipboard with this hook (true: accepted); returns the previous one.
using TClipboardHook = std::function<bool(const QImage &image)>;
TClipboardHook SetClipboardHook(TClipboardHook hook);

// Returns false and shows a message when the clipboard does not take the text.
bool CopyTextToClipboard(const QString &text);

// Tests stand in for the clipboard's text with this hook; returns the previous one.
using TClipboardTextHook = std::function<bool(const QString &text)>;
TClipboardTextHook SetClipboardTextHook(TClipboardTextHook hook);
