/*
 * Builds a PDF file as one growing byte string. Reserve hands out object numbers, and WriteObject
 * and WriteStream append bodies in any order while recording each object's byte offset. Finish
 * then appends the cross-reference table, trailer and startxref from those offsets. Deflate, Num
 * and TextStringToken format the stream data, numbers and strings that go into object bodies.
 */
#include "platform/pdf/PdfFile.h"

#include "platform/base/NumberFormat.h"
#include "platform/base/Utf.h"
#include "platform/pdf/PdfError.h"

#include <zlib.h>

namespace pdf {

std::string Deflate(std::string_view data)
{
    // compressBound gives the largest possible output, so one compress2 call always has room; the
    // buffer is cut to the real size afterwards.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                             static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK)
        throw PdfError(PdfError::kResource, {}, "Cannot compress stream data");
    out.resize(size);
    return out;
}

std::string Num(double value)
{
    // Trailing zeros and then a bare point are stripped, so a text such as 12.500 becomes 12.5 and
    // 3.000 becomes 3.
    std::string text = base::FormatFixed(value, 3);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A small negative value rounds to a text such as -0.000, which the stripping turns into -0;
    // it is written as 0.
    if (text == "-0")
        text = "0";
    return text;
}

std::string TextStringToken(std::string_view utf8)
{
    // Only characters from space to tilde count as plain; any other byte, including each byte of a
    // multibyte UTF-8 sequence, switches to the UTF-16 form.
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && c >= 0x20 && c <= 0x7E;
    std::string out = "(";
    if (ascii) {
        for (char c : utf8) {
            if (c == '\\' || c == '(' || c == ')')
                out += '\\';
            out += c;
        }
    } else {
        // The text is written as a byte-order mark followed by each UTF-16 code unit, high byte
        // first.
        std::string bytes = "\xFE\xFF";
        for (char16_t unit : base::Utf8ToUtf16(utf8)) {
            bytes += static_cast<char>(unit >> 8);
            bytes += static_cast<char>(unit & 0xFF);
        }
        for (char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            // Every byte becomes a backslash and three octal digits, so 0x41 gives \101 and the
            // token holds no raw bytes.
            out += '\\';
            out += static_cast<char>('0' + ((b >> 6) & 7));
            out += static_cast<char>('0' + ((b >> 3) & 7));
            out += static_cast<char>('0' + (b & 7));
        }
    }
    out += ')';
    return out;
}

PdfFile::PdfFile()
{
    // The binary comment line tells transfer programs that the file is binary.
    out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    offsets_.push_back(0); // object 0 is the head of the free list
}

int PdfFile::Reserve()
{
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size()) - 1;
}

void PdfFile::WriteObject(int number, std::string_view body)
{
    // A written object always has a nonzero offset because the header comes first, so 0 can safely
    // mean "not yet written".
    if (number <= 0 || static_cast<std::size_t>(number) >= offsets_.size() || offsets_[static_cast<std::size_t>(number)] != 0)
        throw PdfError(PdfError::kScope, {}, "Object " + std::to_string(number) + " written twice or never reserved");
    offsets_[static_cast<std::size_t>(number)] = out_.size();
    out_ += base::FormatInt(number);
    out_ += " 0 obj\n";
    out_ += body;
    out_ += "\nendobj\n";
}

void PdfFile::WriteStream(int number, std::string_view dictionary, std::string_view data)
{
    const std::string packed = Deflate(data);
    std::string body = "<<";
    body += dictionary;
    body += " /Length ";
    // /Length is the size of the compressed data, which is what appears between stream and
    // endstream.
    body += base::FormatInt(static_cast<long long>(packed.size()));
    body += " /Filter /FlateDecode>>\nstream\n";
    body += packed;
    body += "\nendstream";
    WriteObject(number, body);
}

std::string PdfFile::Finish(int root, int info)
{
    for (std::size_t n = 1; n < offsets_.size(); ++n) {
        if (offsets_[n] == 0)
            throw PdfError(PdfError::kScope, {}, "Object " + std::to_string(n) + " was reserved but never written");
    }
    const std::size_t xref = out_.size();
    out_ += "xref\n0 " + base::FormatInt(static_cast<long long>(offsets_.size())) + "\n";
    // Each cross-reference entry is exactly 20 bytes: ten digits, a space, five digits, a space,
    // the type letter and CR LF.
    out_ += "0000000000 65535 f\r\n";
    for (std::size_t n = 1; n < offsets_.size(); ++n)
        out_ += base::FormatPadded(static_cast<long long>(offsets_[n]), 10) + " 00000 n\r\n";
    out_ += "trailer\n<</Size " + base::FormatInt(static_cast<long long>(offsets_.size())) + " /Root " +
            base::FormatInt(root) + " 0 R /Info " + base::FormatInt(info) + " 0 R>>\n";
    out_ += "startxref\n" + base::FormatInt(static_cast<long long>(xref)) + "\n%%EOF\n";
    // The buffer is moved out, so the PdfFile holds nothing useful after Finish.
    return std::move(out_);
}

} // namespace pdf
