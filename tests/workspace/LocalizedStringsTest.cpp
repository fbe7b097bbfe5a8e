#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <set>

namespace tessivo {

// Every key the code looks up has an English text in the string tables.
TEST(LocalizedStrings, EveryKeyUsedInCodeHasAText) {
    // Keys looked up at once, and keys passed on for later lookup.
    const QRegularExpression lookup(QStringLiteral(R"re((?:qtTrId|QT_TRID_NOOP)\("([^"]+)"\))re"));
    std::set<QString> keys;
    for (const char* folder : {"app", "canvas", "workspace", "files", "platform"}) {
        QDirIterator it(QStringLiteral(TESSIVO_SOURCE_DIR "/") + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            for (const auto& match : lookup.globalMatch(source))
                keys.insert(match.captured(1));
        }
    }
    ASSERT_FALSE(keys.empty());
    // Ask the tables themselves: a text may equal its key ("OK").
    std::vector<std::unique_ptr<QTranslator>> tables;
    for (const char* table : {":/i18n/Localizable.qm", ":/i18n/YBLocalizable.qm"}) {
        tables.push_back(std::make_unique<QTranslator>());
        ASSERT_TRUE(tables.back()->load(QString::fromLatin1(table))) << table;
    }
    for (const QString& key : keys) {
        const QByteArray id = key.toUtf8();
        const bool found = std::any_of(tables.begin(), tables.end(), [&](const auto& table) {
            return !table->translate(nullptr, id.constData()).isEmpty();
        });
        EXPECT_TRUE(found) << "no text for " << id.constData();
    }
}

} // namespace tessivo
