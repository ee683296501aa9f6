// Where the commands find the archive and what they may do there: --archive, LEEBDESK_ARCHIVE
// and the setting archive/location in that order for every command (upload among them); a
// path with no archive is refused by the commands that only read; an archive the user may only
// read is read, and a write to it is refused as such; server locations in libpq's other forms,
// a location libpq cannot take refused as a usage error, and no message showing a password.

#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <filesystem>

#include "CliProcess.h"

namespace leeb::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const QByteArray Records =
    "@Import Data@\r\n"
    "  2,2025/03/14,12288,045.2,045.5,\r\n"
    "  2,2025/03/15,    0,  450,  452,\r\n";

int Listed(const CliResult& list) {
    return static_cast<int>(
        QJsonDocument::fromJson(QByteArray::fromStdString(list.Out)).array().size());
}

// The settings file both programs read, as a workstation set up for a lab has it.
void Configure(const CliFolder& folder, const QString& location) {
    QDir().mkpath(folder.Path(".config/leebdesk"));
    folder.Write(".config/leebdesk/leebdesk.conf",
                 "[archive]\nlocation=" + location.toUtf8() + "\n");
}

TEST(CliArchiveLocationTest, EveryCommandUsesTheConfiguredLocation) {
    CliFolder folder;
    folder.Write("r.txt", Records);
    const QString lab = folder.Path("lab/archive.sqlite");
    ASSERT_EQ(RunCli({"archive", "import", "r.txt", "--archive", lab}, folder.Root()).ExitCode, 0);
    Configure(folder, lab);

    const CliResult list = RunCli({"archive", "list", "--json"}, folder.Root());
    ASSERT_EQ(list.ExitCode, 0) << list.Err;
    EXPECT_EQ(Listed(list), 2);
    EXPECT_EQ(RunCli({"archive", "check"}, folder.Root()).ExitCode, 0);
    const CliResult upload = RunCli({"upload", "--simulate", "-o", "u.txt"}, folder.Root());
    ASSERT_EQ(upload.ExitCode, 0) << upload.Err;
    EXPECT_EQ(Listed(RunCli({"archive", "list", "--json"}, folder.Root())), 16);
    // The user's own file was never made: nothing went past the configured archive.
    EXPECT_FALSE(CliFolder::Exists(folder.Path(".data")));

    // The variable, then --archive, come before the setting.
    const QString other = folder.Path("other.sqlite");
    ASSERT_EQ(RunCli({"archive", "import", "r.txt", "--archive", other}, folder.Root()).ExitCode,
              0);
    EXPECT_EQ(
        Listed(RunCli({"archive", "list", "--json"}, folder.Root(), {{"LEEBDESK_ARCHIVE", other}})),
        2);
    const CliResult given = RunCli({"upload", "--simulate", "-o", "v.txt", "--archive", other},
                                   folder.Root(), {{"LEEBDESK_ARCHIVE", lab}});
    ASSERT_EQ(given.ExitCode, 0) << given.Err;
    EXPECT_EQ(Listed(RunCli({"archive", "list", "--json", "--archive", other}, folder.Root())), 16);
    EXPECT_EQ(Listed(RunCli({"archive", "list", "--json"}, folder.Root())), 16);
}

TEST(CliArchiveLocationTest, SyncTakesAConfiguredServer) {
    CliFolder folder;
    // A server that does not answer: sync tries it, it does not ask for one.
    Configure(folder, "host=127.0.0.1 port=1 dbname=lab connect_timeout=2");
    const CliResult sync = RunCli({"archive", "sync"}, folder.Root());
    EXPECT_EQ(sync.ExitCode, 1);
    EXPECT_THAT(sync.Err, HasSubstr("Cannot open the archive"));
    EXPECT_THAT(sync.Err, Not(HasSubstr("needs a server archive")));
}

TEST(CliArchiveLocationTest, UploadArchiveOptionForms) {
    struct Case {
        QStringList Arguments;
        const char* Message;
    };
    CliFolder folder;
    folder.Write("r.txt", Records);
    for (const Case& c : {
             Case{{"upload", "--simulate", "-o", "u.txt", "--archive"}, "--archive needs a value"},
             Case{{"upload", "--simulate", "-o", "u.txt", "--archive="}, "--archive needs a value"},
             Case{{"upload", "--simulate", "-o", "u.txt", "--archive", "a", "--archive", "b"},
                  "--archive may be given only once"},
             Case{{"upload", "--simulate", "-o", "u.txt", "--archive", "a", "--no-archive"},
                  "contradict"},
             Case{{"show", "r.txt", "--archive", "a"}, "show does not take --archive"},
         }) {
        const CliResult result = RunCli(c.Arguments, folder.Root());
        EXPECT_EQ(result.ExitCode, 2) << c.Arguments.join(' ').toStdString();
        EXPECT_THAT(result.Err, HasSubstr(c.Message)) << c.Arguments.join(' ').toStdString();
    }
    EXPECT_FALSE(CliFolder::Exists(folder.Path("u.txt")));
    const CliResult upload =
        RunCli({"upload", "--simulate", "-o", "u.txt", "--archive=mine.sqlite"}, folder.Root());
    ASSERT_EQ(upload.ExitCode, 0) << upload.Err;
    EXPECT_EQ(
        Listed(RunCli({"archive", "list", "--json", "--archive", "mine.sqlite"}, folder.Root())),
        14);
}

// A mistyped path made a new empty archive, and `check` called it sound.
TEST(CliArchiveLocationTest, CommandsThatOnlyReadRefuseAPathWithoutAnArchive) {
    CliFolder folder;
    const QString missing = folder.Path("no/such/dir/a.sqlite");
    for (const QStringList& command : {
             QStringList{"archive", "list"},
             QStringList{"archive", "list", "--json"},
             QStringList{"archive", "export", "-o", "out.txt"},
             QStringList{"archive", "trend", "--json"},
             QStringList{"archive", "history", "1"},
             QStringList{"archive", "check"},
             QStringList{"archive", "backup", "-o", "copy.sqlite"},
         }) {
        for (const bool byVariable : {false, true}) {
            const CliResult result =
                byVariable ? RunCli(command, folder.Root(), {{"LEEBDESK_ARCHIVE", missing}})
                           : RunCli(command + QStringList{"--archive", missing}, folder.Root());
            const std::string shown = command.join(' ').toStdString();
            EXPECT_EQ(result.ExitCode, 1) << shown << result.Out << result.Err;
            EXPECT_THAT(result.Err, HasSubstr("There is no archive at " + missing.toStdString()))
                << shown;
            EXPECT_THAT(result.Out, Not(HasSubstr("sound"))) << shown;
        }
    }
    EXPECT_FALSE(CliFolder::Exists(folder.Path("no")));
    EXPECT_FALSE(CliFolder::Exists(folder.Path("out.txt")));
    EXPECT_FALSE(CliFolder::Exists(folder.Path("copy.sqlite")));

    // The commands that write records make it.
    folder.Write("r.txt", Records);
    ASSERT_EQ(RunCli({"archive", "import", "r.txt", "--archive", missing}, folder.Root()).ExitCode,
              0);
    const CliResult check = RunCli({"archive", "check", "--archive", missing}, folder.Root());
    EXPECT_EQ(check.ExitCode, 0) << check.Err;
}

// Locations that were taken for file names: the records went into a local file named after
// the string, password and all.
TEST(CliArchiveLocationTest, LibpqFormsAreServersAndNoMessageShowsTheirPassword) {
    for (const QString& server : {
             QStringLiteral("POSTGRESQL://writer:s3cret@127.0.0.1:1/lab?connect_timeout=2"),
             QStringLiteral("Postgres://writer:s3cret@127.0.0.1:1/lab?connect_timeout=2"),
             QStringLiteral("host=127.0.0.1 port=1 dbname=lab user=writer password=s3cret "
                            "connect_timeout=2"),
         }) {
        CliFolder folder;
        folder.Write("r.txt", Records);
        const CliResult import =
            RunCli({"archive", "import", "r.txt", "--archive", server}, folder.Root());
        EXPECT_EQ(import.ExitCode, 0) << import.Err;
        EXPECT_THAT(import.Err, HasSubstr("2 records wait in the local archive"));
        const CliResult sync = RunCli({"archive", "sync", "--archive", server}, folder.Root());
        EXPECT_EQ(sync.ExitCode, 1);
        const CliResult upload = RunCli({"upload", "--simulate", "-o", "u.txt"}, folder.Root(),
                                        {{"LEEBDESK_ARCHIVE", server}});
        EXPECT_EQ(upload.ExitCode, 0) << upload.Err;
        EXPECT_THAT(upload.Err, HasSubstr("14 records wait in the local archive"));
        for (const CliResult* result : {&import, &sync, &upload})
            EXPECT_THAT(result->Out + result->Err, Not(HasSubstr("s3cret")));
        // Nothing but the record file, the upload's output and the user's folders.
        const QStringList made =
            QDir(folder.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_EQ(made, (QStringList{"r.txt", "u.txt"})) << server.toStdString();
    }
}

// Such a location was tried as a server that does not answer, and the records waited for it.
TEST(CliArchiveLocationTest, ALocationLibpqCannotTakeIsAUsageErrorBeforeAnythingIsWritten) {
    struct Case {
        QString Location;
        const char* Shown;
    };
    for (const Case& c : {
             Case{"postgresql://writer:s3cret@server:notaport/lab",
                  "postgresql://writer:***@server:notaport/lab"},
             Case{"host=server dbname=lab user=writer password=s3cret sslmode=bogus",
                  "host=server dbname=lab user=writer password=*** sslmode=bogus"},
             Case{"postgresql://writer:s3%zzcret@server/lab", "postgresql://writer:***@server/lab"},
         }) {
        CliFolder folder;
        folder.Write("r.txt", Records);
        for (const QStringList& command : {
                 QStringList{"archive", "import", "r.txt", "--archive", c.Location},
                 QStringList{"archive", "list", "--archive", c.Location},
                 QStringList{"archive", "sync", "--archive", c.Location},
                 QStringList{"upload", "--simulate", "-o", "u.txt", "--archive", c.Location},
             }) {
            const CliResult result = RunCli(command, folder.Root());
            const std::string shown = command.join(' ').toStdString();
            EXPECT_EQ(result.ExitCode, 2) << shown << result.Err;
            EXPECT_THAT(result.Err,
                        HasSubstr("The archive location cannot be used: " + std::string(c.Shown)))
                << shown;
            EXPECT_THAT(result.Out + result.Err, Not(HasSubstr("s3")));
        }
        // Set in the environment: the same.
        const CliResult upload = RunCli({"upload", "--simulate", "-o", "u.txt"}, folder.Root(),
                                        {{"LEEBDESK_ARCHIVE", c.Location}});
        EXPECT_EQ(upload.ExitCode, 2) << upload.Err;
        EXPECT_FALSE(CliFolder::Exists(folder.Path("u.txt")));
        EXPECT_FALSE(CliFolder::Exists(folder.Path(".data"))) << "records kept for it";
    }
}

// Permissions hold only for a user other than root: the tests run as root in CI, where the
// program runs as `nobody` and the files are that user's own.
class CliReadOnlyArchiveTest : public ::testing::Test {
  protected:
    static constexpr uid_t Nobody = 65534;
    void SetUp() override {
        // nobody must reach the folder and write beside it.
        QFile::setPermissions(folder_.Root(), QFile::permissions(folder_.Root()) |
                                                  QFileDevice::ExeOther | QFileDevice::ReadOther |
                                                  QFileDevice::WriteOther);
        folder_.Write("r.txt", Records);
        QDir().mkpath(folder_.Path("shelf"));
        const CliResult import =
            RunCli({"archive", "import", "r.txt", "--archive", Archive()}, folder_.Root());
        ASSERT_EQ(import.ExitCode, 0) << import.Err;
        if (::geteuid() != 0)
            return;
        for (const QString& path : {folder_.Path("shelf"), Archive()})
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), Nobody, Nobody), 0);
    }
    void TearDown() override {
        QFile::setPermissions(folder_.Path("shelf"), QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);
    }
    QString Archive() const { return folder_.Path("shelf/archive.sqlite"); }
    // As the user the files belong to, never as root.
    CliResult Run(const QStringList& arguments) const {
        QProcess process;
        if (::geteuid() == 0)
            process.setChildProcessModifier([] {
                // In the child between fork and exec: only async-signal-safe calls.
                if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                    ::_exit(127);
            });
        StartCli(process, arguments, folder_.Root());
        CliResult result;
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
            result.ExitCode = process.exitCode();
        result.Out = process.readAllStandardOutput().toStdString();
        result.Err = process.readAllStandardError().toStdString();
        return result;
    }
    void ExpectReadOnly() {
        const QByteArray before = CliFolder::Read(Archive());
        const QStringList at{"--archive", Archive()};
        const CliResult list = Run(QStringList{"archive", "list", "--json"} + at);
        ASSERT_EQ(list.ExitCode, 0) << list.Err;
        EXPECT_EQ(Listed(list), 2);
        const CliResult check = Run(QStringList{"archive", "check"} + at);
        EXPECT_EQ(check.ExitCode, 0) << check.Err;
        EXPECT_THAT(check.Out, HasSubstr("The archive is sound"));
        for (const QStringList& command : {
                 QStringList{"archive", "export", "-o", "out.txt"},
                 QStringList{"archive", "trend", "--json", "--scale", "HL"},
                 QStringList{"archive", "history", "1"},
                 QStringList{"archive", "backup", "-o", "copy.sqlite"},
             }) {
            const CliResult result = Run(command + at);
            EXPECT_EQ(result.ExitCode, 0) << command.join(' ').toStdString() << result.Err;
        }
        EXPECT_EQ(CliFolder::Read(folder_.Path("out.txt")), Records);

        const CliResult import = Run(QStringList{"archive", "import", "r.txt"} + at);
        EXPECT_EQ(import.ExitCode, 1);
        EXPECT_THAT(import.Err,
                    HasSubstr("You may not write the archive " + Archive().toStdString()));
        EXPECT_THAT(import.Err, Not(HasSubstr("damaged")));
        // The upload goes on, writes its file and says why its records are not archived: in
        // no archive, they end it with the status that says so.
        const CliResult upload = Run(QStringList{"upload", "--simulate", "-o", "u.txt"} + at);
        EXPECT_EQ(upload.ExitCode, 4) << upload.Err;
        EXPECT_TRUE(CliFolder::Exists(folder_.Path("u.txt")));
        EXPECT_THAT(upload.Err, HasSubstr("You may not write the archive"));
        EXPECT_TRUE(CliFolder::Read(Archive()) == before) << "the archive was changed";
    }
    CliFolder folder_;
};

TEST_F(CliReadOnlyArchiveTest, AFileTheUserMayOnlyReadIsReadAndNeverWritten) {
    QFile::setPermissions(folder_.Path("shelf"),
                          QFile::permissions(folder_.Path("shelf")) | QFileDevice::WriteOwner);
    ASSERT_TRUE(QFile::setPermissions(
        Archive(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ExpectReadOnly();
}

TEST_F(CliReadOnlyArchiveTest, AnArchiveInAFolderTheUserMayOnlyReadIsReadAndNeverWritten) {
    ASSERT_TRUE(QFile::setPermissions(folder_.Path("shelf"),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther));
    ExpectReadOnly();
}

}  // namespace
}  // namespace leeb::testing
