// The document information of a PDF that QPdfWriter cannot set itself (it writes the title and
// the creator): the author and the subject, put in by qpdf.
#pragma once

#include <QByteArray>
#include <QString>

// The same document with /Author and /Subject in its information dictionary (empty texts are
// left out); the document as it was when it cannot be read.
QByteArray WithDocumentInfo(const QByteArray &pdf, const QString &author, const QString &subject);
