// Where the archive is and how it may be opened: the forms of a server location, the
// passwords no message shows, the one order every program resolves the location in, and the
// commands that only read never making an archive or writing one the user may only read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSettings>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "ArchiveTestSupport.h"
#include "LocationPassword.h"

namespace leeb::testing {
namespace {

namespace fs = std::filesystem;

std::optional<ArchiveError> OpenFailure(const ArchiveLocation& location, ArchiveAccess access) {
    try {
        OpenArchive(location, access);
    } catch (const ArchiveError& error) {
        return error;
    }
    return std::nullopt;
}

std::string Content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ArchiveLocationForm, ServersByTheirFormEverythingElseAFile) {
    const struct {
        const char* Text;
        bool Server;
    } cases[] = {
        {"postgresql://leebdesk_writer@server/lab", true},
        {"POSTGRESQL://server/lab", true},
        {"Postgres://server/lab", true},
        {"postgres://server/lab", true},
        {"service=lab", true},
        {"host=server dbname=lab user=leebdesk_writer password=secret", true},
        {"  dbname = lab", true},
        {"/home/lab/archive.sqlite", false},
        {"archive.sqlite", false},
        {"./lot=5.sqlite", false},
        {"C:\\Users\\lab\\archive.sqlite", false},
        {"postgresql.sqlite", false},
        {"=lab", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArchiveLocation{c.Text}.IsServer(), c.Server) << c.Text;
}

TEST(ArchiveLocationForm, APasswordIsNeverShown) {
    const struct {
        const char* Text;
        const char* Shown;
    } cases[] = {
        {"postgresql://writer:s3cret@server/lab", "postgresql://writer:***@server/lab"},
        {"POSTGRES://writer:s3%40cret@server:5432/lab?sslmode=require",
         "POSTGRES://writer:***@server:5432/lab?sslmode=require"},
        {"postgresql://server/lab?user=writer&password=s3cret&sslmode=require",
         "postgresql://server/lab?user=writer&password=***&sslmode=require"},
        {"postgresql://writer@server/lab", "postgresql://writer@server/lab"},
        {"host=server password=s3cret dbname=lab", "host=server password=*** dbname=lab"},
        {"host=server password = 's3 cret\\'x' dbname=lab",
         "host=server password = *** dbname=lab"},
        {"service=lab", "service=lab"},
        {"/tmp/password=x/archive.sqlite", "/tmp/password=x/archive.sqlite"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArchiveLocation{c.Text}.Shown(), c.Shown) << c.Text;
    // libpq's word on a location quotes the piece it stumbled on, the password among them.
    EXPECT_EQ(WithoutPasswords("invalid percent-encoded token: \"s3%zzcret\"",
                               "postgresql://writer:s3%zzcret@server/lab"),
              "invalid percent-encoded token: \"***\"");
    EXPECT_EQ(WithoutPasswords("no s3 cret'x here", "host=a password='s3 cret\\'x'"),
              "no *** here");
}

// What libpq refuses only as it connects looked like a server that does not answer, and the
// records waited for it for ever.
TEST(ArchiveLocationCheck, WhatLibpqWouldRefuseIsABadLocationBeforeAnyConnection) {
    const struct {
        const char* Text;
        const char* Reason;  // empty: a location libpq takes
    } cases[] = {
        {"postgresql://writer:s3cret@server:notaport/lab", "port"},
        {"host=server port=notaport dbname=lab password=s3cret", "port"},
        {"host=server port=70000", "port"},
        {"host=server dbname=lab sslmode=bogus password=s3cret", "sslmode"},
        {"postgresql://server/lab?sslmode=bogus&password=s3cret", "sslmode"},
        {"postgresql://writer:s3%zzcret@server/lab", "percent"},
        {"host=server connect_timeout=soon password=s3cret", "connect_timeout"},
        {"host=server nosuchkey=1 password=s3cret", "nosuchkey"},
        {"host=a,b port=5432,5433,5434", "port numbers"},
        {"postgresql://writer:s3cret@server:5432/lab?sslmode=verify-full", ""},
        {"POSTGRES://server/lab?connect_timeout=3", ""},
        {"host=a,b port=5432,5433 dbname=lab target_session_attrs=read-write", ""},
        {"host=server port='' dbname=lab", ""},
        {"service=lab", ""},
        {"/no/such/folder/archive.sqlite", ""},
    };
    for (const auto& c : cases) {
        try {
            CheckArchiveLocation({c.Text});
            EXPECT_STREQ(c.Reason, "") << c.Text << " passed";
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.Code, ArchiveErrorCode::BadLocation) << c.Text << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos)
                << c.Text << ": " << error.what();
            EXPECT_EQ(std::string(error.what()).find("s3"), std::string::npos) << error.what();
            EXPECT_NE(*c.Reason, '\0') << c.Text << ": " << error.what();
        }
    }
    // Opening says the same, and never waits for a server.
    const auto failure =
        OpenFailure({"postgresql://writer:s3cret@server:notaport/lab"}, ArchiveAccess::Write);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, ArchiveErrorCode::BadLocation);
}

TEST(ArchiveLocationCheck, AServerThatDoesNotAnswerIsNoBadLocationAndKeepsItsPasswordToItself) {
    const auto failure =
        OpenFailure({"host=127.0.0.1 port=1 dbname=lab password=s3cret"}, ArchiveAccess::Write);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, ArchiveErrorCode::CannotOpen);
    EXPECT_EQ(std::string(failure->what()).find("s3cret"), std::string::npos) << failure->what();
}

// Restores LEEBDESK_ARCHIVE as the test found it.
class ArchiveVariable {
  public:
    ArchiveVariable() {
        if (const char* value = std::getenv("LEEBDESK_ARCHIVE"))
            saved_ = value;
    }
    ~ArchiveVariable() {
        if (saved_)
            ::setenv("LEEBDESK_ARCHIVE", saved_->c_str(), 1);
        else
            ::unsetenv("LEEBDESK_ARCHIVE");
    }
    void Set(const char* value) {
        if (value)
            ::setenv("LEEBDESK_ARCHIVE", value, 1);
        else
            ::unsetenv("LEEBDESK_ARCHIVE");
    }

  private:
    std::optional<std::string> saved_;
};

TEST(ArchiveLocationResolution, OptionThenEnvironmentThenSettingThenTheUsersFile) {
    TempFolder folder;
    ArchiveVariable variable;
    const struct {
        const char* Option;
        const char* Environment;
        const char* Setting;
        std::string Expected;
    } cases[] = {
        {"given.sqlite", "env.sqlite", "service=lab", "given.sqlite"},
        {"", "env.sqlite", "service=lab", "env.sqlite"},
        {"", "", "service=lab", "service=lab"},
        {"", nullptr, "service=lab", "service=lab"},
        {"", nullptr, "", LocalArchiveLocation().Text},
    };
    for (const auto& c : cases) {
        QSettings settings(QString::fromStdString((folder.Path() / "leebdesk.conf").string()),
                           QSettings::IniFormat);
        settings.setValue(ArchiveLocationKey, QString::fromUtf8(c.Setting));
        variable.Set(c.Environment);
        EXPECT_EQ(ResolveArchiveLocation(c.Option, settings).Text, c.Expected)
            << c.Option << " / " << (c.Environment ? c.Environment : "unset") << " / " << c.Setting;
    }
}

TEST(ArchiveAccessMode, OnlyAWriteMakesAnArchiveWhereThereIsNone) {
    TempFolder folder;
    const fs::path missing = folder.Path() / "mistyped" / "archive.sqlite";
    const auto failure = OpenFailure({missing.string()}, ArchiveAccess::Read);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, ArchiveErrorCode::NoArchive);
    EXPECT_NE(std::string(failure->what()).find(missing.string()), std::string::npos);
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    OpenArchive({missing.string()}, ArchiveAccess::Write)
        ->Import(FileSource("a.txt"), Inputs({Line(14, 0, {450})}), {}, "");
    EXPECT_EQ(OpenArchive({missing.string()}, ArchiveAccess::Read)->Count({}), 1);
}

// Permissions do not hold for root, who may write any file: the command-line tests run these
// cases as an unprivileged user.
class ReadOnlyArchive : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() == 0)
            GTEST_SKIP() << "root may write any file";
        path_ = folder_.Path() / "shelf" / "archive.sqlite";
        OpenArchive({path_.string()})
            ->Import(FileSource("a.txt"), Inputs({Line(14, 0, {450}), Line(15, 0, {460})}), {}, "");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(path_.parent_path(), fs::perms::owner_all, ignored);
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write, ignored);
    }
    // Reads every way a reading command does; a write is refused as one the user may not make.
    void ExpectReadableOnly() {
        const std::string before = Content(path_);
        {
            auto archive = OpenArchive({path_.string()}, ArchiveAccess::Read);
            EXPECT_EQ(archive->Count({}), 2);
            EXPECT_TRUE(archive->Check().empty());
            EXPECT_EQ(archive->History(1).size(), 1u);
            archive->Backup((folder_.Path() / "copy.sqlite").string());
        }
        EXPECT_EQ(OpenArchive({(folder_.Path() / "copy.sqlite").string()})->Count({}), 2);
        const auto failure = OpenFailure({path_.string()}, ArchiveAccess::Write);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->Code, ArchiveErrorCode::ReadOnly) << failure->what();
        EXPECT_NE(std::string(failure->what()).find(path_.string()), std::string::npos);
        EXPECT_TRUE(Content(path_) == before) << "the archive was changed";
    }
    TempFolder folder_;
    fs::path path_;
};

TEST_F(ReadOnlyArchive, AFileTheUserMayOnlyReadOpensForReading) {
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ExpectReadableOnly();
}

TEST_F(ReadOnlyArchive, AnArchiveInAFolderTheUserMayOnlyReadOpensForReading) {
    fs::permissions(path_.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    ExpectReadableOnly();
}

}  // namespace
}  // namespace leeb::testing
