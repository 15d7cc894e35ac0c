// Saving and copying the picture of an image control: the stored bitmap, whatever size the
// control is shown at.
#pragma once

class TImage;

// Asks for a file name (initially "Рисунок.bmp"), forces the ".bmp" extension and writes the
// picture as a 24-bit BMP; a write that fails is reported and nothing else changes.
void SaveImageBmpFile(TImage *image);

// Puts the picture on the clipboard; false (after a message) when the clipboard refused it.
bool CopyImagePicture(const TImage *image);
