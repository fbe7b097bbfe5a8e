/*
 * Converts file names between raw bytes and QString without losing a byte, and renders them for
 * messages. fileNameText() decodes one UTF-8 sequence at a time and escapes what does not decode;
 * fileNameBytes() walks the text and reverses both cases. The functions agree on one range of code
 * units for escaped bytes, so a change to it affects them all.
 */
#include "FileNameBytes.h"

#include <algorithm>

namespace tessivo {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
// The range starts at 0x80 because smaller bytes are ASCII and decode as they are. Byte 0xE9
// becomes U+DCE9.
constexpr char16_t kFirstEscape = 0xDC80, kLastEscape = 0xDCFF;

bool isEscapedByte(QChar c) {
    return c.unicode() >= kFirstEscape && c.unicode() <= kLastEscape;
}

// The length of the UTF-8 sequence a lead byte starts; 0 for no lead byte.
int sequenceLength(uchar lead) {
    if (lead < 0x80)
        return 1;
    // Continuation bytes (0x80 to 0xBF) and 0xC0 and 0xC1, which could only start overlong forms,
    // match no branch and give 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

QString fileNameText(const QByteArray& bytes) {
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = sequenceLength(uchar(bytes[at]));
        // Near the end mid() may return fewer bytes than asked; the size check below then treats
        // the sequence as broken.
        const QByteArray sequence = bytes.mid(at, std::max(length, 1));
        const QString decoded = QString::fromUtf8(sequence);
        // Only a sequence that encodes back to itself is text.
        if (length > 0 && sequence.size() == length && decoded.toUtf8() == sequence) {
            text += decoded;
            at += length;
        } else {
            // Only one byte is consumed, so valid text right after a bad byte survives: C3 41
            // becomes U+DCC3 followed by "A".
            text += QChar(char16_t(kEscapeBase + uchar(bytes[at])));
            ++at;
        }
    }
    return text;
}

QByteArray fileNameBytes(const QString& text) {
    QByteArray bytes;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (isEscapedByte(c)) {
            bytes += char(c.unicode() - kEscapeBase);
        } else if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            bytes += QStringView(text).mid(at, 2).toUtf8();
            // Skips the low half, which could otherwise pass for an escaped byte: U+1F480 is D83D
            // DC80, and DC80 alone would turn into byte 0x80.
            ++at;
        } else {
            bytes += QStringView(text).mid(at, 1).toUtf8();
        }
    }
    return bytes;
}

bool isQtFileName(const QString& text) {
    return std::none_of(text.begin(), text.end(), isEscapedByte);
}

QString shownFileName(const QString& text) {
    // Quotes and backslashes also force the quoted form, where they are escaped: a'b is shown as
    // 'a\'b'.
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](QChar c) { return c.isPrint() && c != u'\'' && c != u'\\'; });
    if (plain)
        return text;
    QString shown = QStringLiteral("'");
    for (const QChar c : text) {
        if (isEscapedByte(c))
            shown += QStringLiteral("\\x%1").arg(c.unicode() - kEscapeBase, 2, 16, QChar(u'0'));
        else if (c == u'\n')
            shown += QStringLiteral("\\n");
        else if (c == u'\'' || c == u'\\')
            shown += QStringLiteral("\\") + c;
        else if (!c.isPrint() && !c.isSurrogate())
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        else
            shown += c;
    }
    return shown + QChar(u'\'');
}

} // namespace tessivo
