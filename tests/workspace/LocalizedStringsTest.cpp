#include "LocalizedString.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

// Every key the code looks up has an English text in the string tables.
TEST(LocalizedStrings, EveryKeyUsedInCodeHasAText) {
    installLocalizedStrings();
    const QRegularExpression lookup(QStringLiteral(R"re(LQLocalizedString\("([^"]+)"\))re"));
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
    for (const QString& key : keys) {
        const QByteArray id = key.toUtf8();
        EXPECT_NE(LQLocalizedString(id.constData()), key) << "no text for " << id.constData();
    }
}
