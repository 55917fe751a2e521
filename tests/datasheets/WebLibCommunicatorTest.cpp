// The online library's client against real servers on 127.0.0.1: the request it sends, the proxy,
// and every way a connection can go wrong.
#include "datasheets/WebLibCommunicator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/QUAVGlobs.h"
#include "support/PrivateHome.h"
#include "support/TestServers.h"

using namespace testservers;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Splits at newlines; a last line without a newline is kept, and no empty trailing entry is added.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The value of one header in a line of the server's log, "" when the request had none.
std::string Header(const std::string& line, const std::string& name) {
    // The key is matched with its quotes, and the value ends at the next quote.
    const std::string key = "\"" + name + "\": \"";
    const auto at = line.find(key);
    if (at == std::string::npos) return "";
    const auto begin = at + key.size();
    // If no closing quote is found, find gives npos and substr takes the rest of the line.
    return line.substr(begin, line.find('"', begin) - begin);
}

// Base64 by the system's tool, so the client's own encoder is checked against another one.
std::string SystemBase64(const std::string& text) {
    // The text is placed between single quotes in a shell command, and -w0 makes base64 print its
    // result on one line without wrapping.
    std::FILE* p = ::popen(("printf %s '" + text + "' | base64 -w0").c_str(), "r");
    std::string out;
    char buf[256];
    // Reads until fread returns 0; a failed popen leaves the result empty.
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    if (p) ::pclose(p);
    return out;
}

class WebLibTest : public ::testing::Test {
protected:
    // Runs once for the suite: it makes the home folders private, creates the test certificates
    // and names their CA bundle in an environment variable.
    static void SetUpTestSuite() {
        UsePrivateHomeFolders();
        Certs = new TCertificates;
        setenv("KORVANE_CA_BUNDLE", Certs->Ca.c_str(), 1);
        // A proxy from the environment that goes nowhere: without UseProxy it must not be used.
        // Port 1: nothing listens there, and no test server can be given it.
        const std::string deadProxy = "http://127.0.0.1:1";
        // Both spellings of the common proxy variables are set, so any of them that the client
        // honoured would lead to the dead port.
        for (const char* var : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            setenv(var, deadProxy.c_str(), 1);
        // Clearing the exemption lists leaves no host excused from the dead proxy.
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
    }
    static void TearDownTestSuite() {
        // Undoes the suite's environment changes and frees the certificates.
        unsetenv("KORVANE_CA_BUNDLE");
        for (const char* var : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            unsetenv(var);
        delete Certs;
    }
    static TCertificates* Certs;
    TRecordingMessageBoxes Boxes;
    // Message boxes are recorded instead of shown while the fixture lives, so tests can count and
    // read them.
    TScopedMessageBoxes UseBoxes{Boxes};
};
TCertificates* WebLibTest::Certs = nullptr;

TEST_F(WebLibTest, GetFileSendsTheProgramsHeadersAndSavesTheBody) {
    THttpsServer server(Certs->Cert, Certs->Key);
    TWebLibCommunicator web{TProxyServerData()};
    web.InitializeConnections(server.URL() + "api");
    // The base URL was given without a trailing slash and comes back with one, so request paths
    // append directly.
    EXPECT_EQ(web.URL(), server.URL() + "api/");
    std::string file;
    ASSERT_TRUE(web.GetFile("datasheets/dv06/download", file)) << testing::PrintToString(Boxes.Messages);
    // Every body goes to the same file, WebLib.lib in the temporary folder.
    EXPECT_EQ(file, GetWebLibTempFolder() + "WebLib.lib");
    EXPECT_THAT(ReadWholeFile(file), StartsWith("%PDF-"));
    const std::string log = server.Log();
    EXPECT_THAT(log, HasSubstr("\"path\": \"/api/datasheets/dv06/download\""));
    // The version is year and build joined by a dot; User-Agent is the program name, a space and
    // that version.
    const std::string version = std::string(ProgramYear) + "." + ProgramBuild;
    EXPECT_THAT(log, HasSubstr("\"X-QUAV-VERSION\": \"" + version + "\""));
    EXPECT_THAT(log, HasSubstr(std::string("\"X-QUAV-PROGRAM\": \"") + ProgramName + "\""));
    EXPECT_THAT(log, HasSubstr(std::string("\"User-Agent\": \"") + ProgramName + " " + version + "\""));
    EXPECT_THAT(log, HasSubstr("\"Authorization\": \"Bearer "));

    // Not found: false, no message, and the library is still used.
    EXPECT_FALSE(web.GetFile("datasheets/other/download", file));
    EXPECT_EQ(ReadWholeFile(file), "") << "nothing of the error page is left";
    EXPECT_THAT(Boxes.Messages, IsEmpty());
    EXPECT_TRUE(web.InternetAccess());
    // Post sends JSON.
    std::string response;
    ASSERT_TRUE(web.Post("echo", response, "{\"a\":1}"));
    EXPECT_EQ(response, "{\"a\":1}");
    // Every logged request is checked: POST lines carry the JSON content type, and all others
    // carry none.
    for (const std::string& line : Lines(server.Log()))
        EXPECT_EQ(Header(line, "Content-Type"),
                  line.find("\"POST\"") != std::string::npos ? "application/json" : "")
            << line;
}

TEST_F(WebLibTest, TheBearerIsThisInstallationsOwnIdentifier) {
    // A damaged identifier file, readable by others, is replaced by a private one.
    const std::string idFile = GetUserDataFolder() + "InstallationId";
    std::filesystem::create_directories(std::filesystem::path(idFile).parent_path());
    std::ofstream(idFile) << "not an identifier\n";
    ::chmod(idFile.c_str(), 0644);

    THttpsServer server(Certs->Cert, Certs->Key);
    // Two clients run in turn: the first replaces the file, and the second must reuse it.
    for (int run = 0; run < 2; ++run) {
        TWebLibCommunicator web{TProxyServerData()};
        web.InitializeConnections(server.URL());
        std::string file;
        ASSERT_TRUE(web.GetFile("datasheets/dv06/download", file));
    }
    const std::string id = ReadWholeFile(idFile);
    // The replacement is 32 lower-case hex characters, readable and writable by the owner only.
    EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{32}"));
    struct stat st {};
    ASSERT_EQ(::stat(idFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::vector<std::string> lines = Lines(server.Log());
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_EQ(Header(line, "Authorization"), "Bearer " + SystemBase64(id)) << "kept from run to run";
}

TEST_F(WebLibTest, ACertificateOfAnotherCaIsRefusedOncePerRun) {
    THttpsServer server(Certs->OtherCert, Certs->OtherKey);
    TWebLibCommunicator web{TProxyServerData()};
    web.InitializeConnections(server.URL());
    std::string file;
    // The server's certificate is signed by a CA missing from the bundle, so the handshake fails
    // and no request is logged.
    EXPECT_FALSE(web.GetFile("datasheets/dv06/download", file));
    ASSERT_EQ(Boxes.Messages.size(), 1u);
    EXPECT_THAT(
        Boxes.Messages[0].Text,
        StartsWith("Cannot access the online library, check your internet connection.\n\nMessage : "));
    // After a failed connection InternetAccess is false, and the next call shows no second box.
    EXPECT_FALSE(web.InternetAccess());
    EXPECT_FALSE(web.GetFile("datasheets/dv06/download", file));
    EXPECT_EQ(Boxes.Messages.size(), 1u) << "said once";
    EXPECT_EQ(server.Log(), "") << "no request reached the server";
}

TEST_F(WebLibTest, TheProxyIsUsedWithItsCredentials) {
    THttpsServer server(Certs->Cert, Certs->Key);
    // A proxy that requires these credentials before it opens a tunnel.
    TTinyProxy proxy("anna", "s3cret");
    TProxyServerData d;
    d.UseProxy = true;
    d.Host = "127.0.0.1";
    d.Port = proxy.Port;
    d.UserName = "anna";
    d.PassWord = "s3cret";
    TWebLibCommunicator web(d);
    web.InitializeConnections(server.URL());
    std::string file;
    ASSERT_TRUE(web.GetFile("datasheets/dv06/download", file)) << testing::PrintToString(Boxes.Messages);
    EXPECT_THAT(ReadWholeFile(file), StartsWith("%PDF-"));

    // Without credentials, or with wrong ones, the proxy refuses the tunnel.
    for (const char* password : {"", "wrong"}) {
        Boxes.Messages.clear();
        // An empty password also clears the user name. Each refused client shows one box whose
        // text contains 401 or 407.
        d.UserName = *password ? "anna" : "";
        d.PassWord = password;
        TWebLibCommunicator refused(d);
        refused.InitializeConnections(server.URL());
        EXPECT_FALSE(refused.GetFile("datasheets/dv06/download", file));
        ASSERT_EQ(Boxes.Messages.size(), 1u);
        EXPECT_THAT(Boxes.Messages[0].Text, ContainsRegex("40[17]"));
        // A refused tunnel counts as lost access.
        EXPECT_FALSE(refused.InternetAccess());
    }
}

TEST_F(WebLibTest, SilentServersAndEndlessBodiesAreBounded) {
    // This server accepts connections but never answers.
    THttpsServer silent("", "", true);
    // Two-second limits keep the test short; the 1 MiB body cap is what the endless and huge paths
    // exceed.
    TWebLibLimits limits;
    limits.ConnectTimeoutSeconds = 2;
    limits.TotalTimeoutSeconds = 2;
    limits.MaxBodyBytes = 1024 * 1024;
    TWebLibCommunicator slow(TProxyServerData(), limits);
    slow.InitializeConnections(silent.URL());
    std::string file;
    EXPECT_FALSE(slow.GetFile("datasheets/dv06/download", file));
    ASSERT_EQ(Boxes.Messages.size(), 1u);
    EXPECT_THAT(Boxes.Messages[0].Text, HasSubstr("Cannot access the online library"));
    Boxes.Messages.clear();

    THttpsServer server(Certs->Cert, Certs->Key);
    TWebLibCommunicator web(TProxyServerData(), limits);
    web.InitializeConnections(server.URL());
    // A body that never ends is cut at the cap; one announced too large is refused at once.
    for (const char* path : {"endless", "huge"}) {
        Boxes.Messages.clear();
        EXPECT_FALSE(web.GetFile(path, file)) << path;
        ASSERT_EQ(Boxes.Messages.size(), 1u) << path;
        EXPECT_THAT(Boxes.Messages[0].Text, HasSubstr("the download was stopped")) << path;
        // Stopping an oversized body leaves InternetAccess true and the buffer file empty.
        EXPECT_TRUE(web.InternetAccess()) << "too large is not a broken connection";
        EXPECT_EQ(ReadWholeFile(GetWebLibTempFolder() + "WebLib.lib"), "") << path;
    }
}

TEST_F(WebLibTest, RedirectsStayOnHttpsAreBoundedAndKeepTheIdentifierHome) {
    THttpsServer server(Certs->Cert, Certs->Key);
    TWebLibCommunicator web{TProxyServerData()};
    web.InitializeConnections(server.URL());
    std::string file;
    // A redirect to another host name gets the file but not the installation's identifier.
    ASSERT_TRUE(web.GetFile("redirect/datasheets/dv06/download", file))
        << testing::PrintToString(Boxes.Messages);
    EXPECT_THAT(ReadWholeFile(file), StartsWith("%PDF-"));
    std::vector<std::string> lines = Lines(server.Log());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(Header(lines[0], "Host"), StartsWith("127.0.0.1:"));
    EXPECT_THAT(Header(lines[0], "Authorization"), StartsWith("Bearer "));
    EXPECT_THAT(lines[1], HasSubstr("\"path\": \"/datasheets/dv06/download\""));
    EXPECT_THAT(Header(lines[1], "Host"), StartsWith("localhost:"));
    EXPECT_EQ(Header(lines[1], "Authorization"), "");

    // Neither a step down to plain http nor an endless chain is followed; the service misbehaved,
    // the connection did not fail, so the library stays in use.
    for (const char* path : {"redirect-plain/datasheets/dv06/download", "loop"}) {
        Boxes.Messages.clear();
        EXPECT_FALSE(web.GetFile(path, file)) << path;
        ASSERT_EQ(Boxes.Messages.size(), 1u) << path;
        EXPECT_THAT(Boxes.Messages[0].Text, Not(HasSubstr("Cannot access"))) << path;
        EXPECT_TRUE(web.InternetAccess()) << path;
        EXPECT_EQ(ReadWholeFile(file), "") << path;
    }
    lines = Lines(server.Log());
    // The loop path is requested six times, the first request plus five followed redirects, and
    // then the client stops.
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("\"path\": \"/loop\"") != std::string::npos; }),
              6)
        << "the request and five redirects";
}

TEST(WebLibURL, ComesFromTheEnvironmentWithATrailingSlash) {
    const struct {
        const char* Env;
        std::string Expected;
    } cases[] = {
        {nullptr, "https://library.korvane.example/api/v1/"},
        {"", "https://library.korvane.example/api/v1/"},
        {"https://127.0.0.1:8443/lib", "https://127.0.0.1:8443/lib/"},
        {"https://127.0.0.1:8443/lib/", "https://127.0.0.1:8443/lib/"},
    };
    for (const auto& c : cases) {
        if (c.Env)
            setenv("KORVANE_WEBLIB_URL", c.Env, 1);
        else
            unsetenv("KORVANE_WEBLIB_URL");
        EXPECT_EQ(DefaultWebLibURL(), c.Expected) << (c.Env ? c.Env : "(unset)");
    }
    unsetenv("KORVANE_WEBLIB_URL");
}

} // namespace
