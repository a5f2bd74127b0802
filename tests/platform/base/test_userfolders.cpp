/*
 * Checks where documents go when the account has no documents folder, and that one made later is
 * used at once. The fixture redirects the environment variables before each test and restores HOME
 * and the documents variable after it.
 */
#include "platform/base/userfolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// HOME pointed at a fresh folder for one test, and back afterwards.
class UserFolders : public ::testing::Test {
protected:
    UserFolders() : m_oldHome(qgetenv("HOME")), m_oldDocuments(qgetenv("XDG_DOCUMENTS_DIR"))
    {
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_DOCUMENTS_DIR");
        // Points into the fresh folder, so the account's own folder configuration cannot decide
        // the result.
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    }
    ~UserFolders() override
    {
        qputenv("HOME", m_oldHome);
        // An empty saved value counts as unset, and the variable then stays unset.
        if (!m_oldDocuments.isEmpty())
            qputenv("XDG_DOCUMENTS_DIR", m_oldDocuments);
        qunsetenv("XDG_CONFIG_HOME");
    }
    QTemporaryDir home;

private:
    QByteArray m_oldHome;
    QByteArray m_oldDocuments;
};

} // namespace

TEST_F(UserFolders, TheHomeFolderStandsInForAMissingDocumentsFolder)
{
    EXPECT_EQ(documentsFolder(), home.path());
    EXPECT_EQ(documentsFile(QStringLiteral("Ausdruck.pdf")), home.filePath(QStringLiteral("Ausdruck.pdf")));

    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    // The same call now gives another path, so the first answer was not kept.
    EXPECT_EQ(documentsFolder(), home.filePath(QStringLiteral("Documents")));
    EXPECT_EQ(documentsFile(QStringLiteral("a b.txt")), home.filePath(QStringLiteral("Documents/a b.txt")));
}
