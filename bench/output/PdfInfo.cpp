// qpdf's headers ask which of its pointer types the code uses: only the standard ones.
#define POINTERHOLDER_TRANSITION 4

#include "PdfInfo.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

// Parses the bytes in memory, edits the trailer's /Info dictionary and writes the whole document
// anew; the input itself is not changed.
QByteArray WithDocumentInfo(const QByteArray &bytes, const QString &author, const QString &subject)
{
    if (bytes.isEmpty() || (author.isEmpty() && subject.isEmpty()))
        return bytes;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf reads from this memory without copying it, so bytes must stay alive until the
        // writer is done.
        pdf.processMemoryFile("report.pdf", bytes.constData(), std::size_t(bytes.size()));
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        // A missing key comes back as a null object, so a dictionary is created and linked to the
        // trailer before keys are set.
        if (!info.isDictionary()) {
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        if (!author.isEmpty())
            info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(author.toStdString()));
        if (!subject.isEmpty())
            info.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString(subject.toStdString()));
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        // Copies the data, because the buffer is released on return.
        return QByteArray(reinterpret_cast<const char *>(out->getBuffer()),
                          qsizetype(out->getSize()));
    } catch (const std::exception &) {
        return bytes;
    }
}
