// What keeps the library safe to use: hostile documents refused without reading a file, a
// corrupt state file set aside, its files closed to other users, two processes sharing one
// module, malformed calls answered, and the optional answer delay.

#include "core/path_text.h"
#include "emulator_library.h"
#include "sale_documents.h"
#include "tests/portable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#endif

namespace emulator_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const char* code = activationCode.c_str();

class LibrarySafety : public ::testing::Test {
protected:
    void prepare() {
        ASSERT_THAT(lib.call("AtivarSAT", 1, 1, code, taxpayerCnpj.c_str(), 35),
                    StartsWith("000001|04000|"));
        const std::string value = softwareHouseCnpj + taxpayerCnpj;
        ASSERT_THAT(lib.call("AssociarAssinatura", 2, code, value.c_str(), acSignature().c_str()),
                    StartsWith("000002|13000|"));
    }

    StateFolder state;
    EmulatorLibrary lib;
};

TEST_F(LibrarySafety, ExportsTheEighteenFunctionsAndNothingElse) {
#ifdef _WIN32
    GTEST_SKIP() << "the DLL's export table is read on the build machine (mfe_dll_exports)";
#endif
    const std::string command = std::string(NM_PROGRAM) + " -D --defined-only " + MFE_LIBRARY;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string name(line);
        name = name.substr(name.find_last_of(' ') + 1);
        exported.insert(name.substr(0, name.find('\n')));
    }
    pclose(pipe);
    EXPECT_EQ(exported,
              (std::set<std::string>{
                  "AssociarAssinatura", "AtivarSAT", "AtualizarSoftwareSAT", "BloquearSAT",
                  "CancelarUltimaVenda", "ComunicarCertificadoICPBRASIL",
                  "ConfigurarInterfaceDeRede", "ConfigurarInterfaceDeRedeMFE",
                  "ConsultarNumeroSessao", "ConsultarSAT", "ConsultarStatusOperacional",
                  "ConsultarStatusOperacionalMFE", "ConsultarUltimaSessaoFiscal", "DesbloquearSAT",
                  "EnviarDadosVenda", "ExtrairLogs", "TesteFimAFim", "TrocarCodigoDeAtivacao"}));
}

TEST_F(LibrarySafety, HostileSaleDocumentsAreRefusedWithoutReadingFiles) {
    prepare();
    const auto secret = state.folder() / "segredo.txt";
    std::ofstream(secret) << "CONTEUDO-SECRETO-4711";
#ifdef _WIN32
    const std::string secretUrl = "file:///" + secret.generic_string(); // file:///C:/...
#else
    const std::string secretUrl = "file://" + secret.string();
#endif
    const std::string body = "<CFe><infCFe versaoDadosEnt=\"0.07\"><ide><CNPJ>&x;</CNPJ></ide>"
                             "</infCFe></CFe>";
    const struct {
        std::string document;
        const char* refusal;
    } hostile[] = {
        {"<?xml version=\"1.0\"?><!DOCTYPE CFe [<!ENTITY x SYSTEM \"" + secretUrl + "\">]>" + body,
         "Declaração da entidade 'x' recusada"},
        {"<?xml version=\"1.0\"?><!DOCTYPE CFe SYSTEM \"" + secretUrl + "\">" + body,
         "Entity 'x' not defined"},
        {"<?xml version=\"1.0\"?><!DOCTYPE CFe [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY x "
         "\"&d;&d;&d;&d;&d;&d;&d;&d;\">]>" +
             body,
         "Declaração da entidade 'a' recusada"},
        {"<?xml version=\"1.0\"?>" + body, "Entity 'x' not defined"},
    };
    int session = 10;
    for (const auto& [document, refusal] : hostile) {
        const std::string answer = lib.call("EnviarDadosVenda", ++session, code, document.c_str());
        EXPECT_THAT(answer, StartsWith("0000" + std::to_string(session) + "|06010|1999|"));
        EXPECT_THAT(answer, HasSubstr(refusal));
        EXPECT_THAT(answer, Not(HasSubstr("SECRETO")));
    }
    const std::string huge = saleDocument(1) + std::string(1500 * 1024, ' ');
    EXPECT_EQ(lib.call("EnviarDadosVenda", 20, code, huge.c_str()),
              "000020|06005|0000|Tamanho do CF-e-SAT superior a 1.500KB||");
    EXPECT_THAT(lib.call("EnviarDadosVenda", 21, code, "<CFe><infCFe"),
                StartsWith("000021|06010|1999|Erro de validação do conteúdo||Rejeição: Erro não "
                           "identificado - XML mal formado (linha 1): "));
}

TEST_F(LibrarySafety, CorruptStateIsSetAsideAndANewModuleStarts) {
    prepare();
    std::ofstream(state.stateFile()) << "{\"formato\": 1, \"serie\": tru";
    EXPECT_EQ(lib.call("ConsultarStatusOperacional", 3, code),
              "000003|10001|Código de ativação inválido||");
    EXPECT_THAT(lib.call("AtivarSAT", 4, 1, code, taxpayerCnpj.c_str(), 35),
                StartsWith("000004|04000|"));
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(state.folder())) {
        if (entry.path().filename().string().starts_with("estado.corrompido-")) {
            ++setAside;
            std::ifstream in(entry.path());
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                      "{\"formato\": 1, \"serie\": tru");
        }
    }
    EXPECT_EQ(setAside, 1);
}

// The state holds the private key: every file and folder the module makes is its owner's alone,
// whatever the umask, and a log left readable by an older version is narrowed.
TEST_F(LibrarySafety, TheModulesFilesAreItsOwnersAlone) {
#ifdef _WIN32
    GTEST_SKIP() << "files take the access list of the user's folder on Windows";
#else
    namespace fs = std::filesystem;
    const fs::path folder = state.folder() / "novo";
    portable::setVariable("MFE_EMULADOR_ESTADO", (folder / "estado.json").string());
    const mode_t previous = ::umask(0);
    prepare();
    fs::permissions(folder / "estado.log", fs::perms::all);
    const std::string sale = lib.call("EnviarDadosVenda", 3, code, saleDocument(1).c_str());
    ::umask(previous);
    ASSERT_THAT(sale, StartsWith("000003|06000|"));

    std::set<std::string> seen;
    const auto others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(folder).permissions() & others, fs::perms::none);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        seen.insert(name);
        EXPECT_EQ(entry.status().permissions() & others, fs::perms::none) << name;
    }
    EXPECT_THAT(seen,
                ::testing::IsSupersetOf({"estado.json", "estado.lock", "estado.log",
                                         "estado-sessoes", "000003.txt", "ultima-fiscal.txt"}));
    portable::setVariable("MFE_EMULADOR_ESTADO", state.stateFile().string());
#endif
}

// MFE_EMULADOR_ESTADO as UTF-8 (on Windows read from the wide environment): a folder whose name
// the ANSI code page cannot hold keeps the module, a corrupt state is set aside there, and the
// log names the set-aside file as it is.
TEST_F(LibrarySafety, TheStateMayLieInAFolderOfAnyName) {
    const auto folder = state.folder() / core::pathFromUtf8("Área de Trabalho ç Ω");
    const auto stateFile = folder / "estado.json";
    portable::setVariable("MFE_EMULADOR_ESTADO", core::utf8FromPath(stateFile));
    struct Case {
        std::string corruption; // written over the state before the call, when not empty
        const char* expected;   // the activation's answer
    };
    const Case cases[] = {{"", "000001|04000|"}, {"{\"formato\": 1", "000003|04000|"}};
    int session = 1;
    for (const Case& c : cases) {
        if (!c.corruption.empty())
            std::ofstream(stateFile) << c.corruption;
        EXPECT_THAT(lib.call("AtivarSAT", session, 1, code, taxpayerCnpj.c_str(), 35),
                    StartsWith(c.expected))
            << c.corruption;
        session += 2;
        EXPECT_TRUE(std::filesystem::exists(stateFile)) << c.corruption;
    }
    std::string setAside;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (core::utf8FromPath(entry.path().filename()).starts_with("estado.corrompido-"))
            setAside = core::utf8FromPath(entry.path().filename());
    ASSERT_FALSE(setAside.empty());
    std::ifstream log(folder / "estado.log", std::ios::binary);
    EXPECT_THAT(std::string(std::istreambuf_iterator<char>(log), {}),
                HasSubstr(";estado ilegível guardado em " + setAside + ";novo módulo"));
    portable::setVariable("MFE_EMULADOR_ESTADO", state.stateFile().string());
}

TEST_F(LibrarySafety, TwoProcessesShareOneModuleWithoutLosingUpdates) {
#ifdef _WIN32
    GTEST_SKIP() << "needs fork(), which Windows does not have";
#else
    prepare();
    constexpr int calls = 40;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    const int first = child == 0 ? 1000 : 2000;
    for (int i = 0; i < calls; ++i)
        lib.call("BloquearSAT", first + i, code), lib.call("DesbloquearSAT", first + 500 + i, code);
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    // The log has every call, and the kept sessions are exactly the last hundred logged, each
    // with its answer: no process overwrote the other's state with a stale copy.
    std::ifstream log(state.folder() / "estado.log");
    std::vector<int> logged;
    for (std::string line; std::getline(log, line);)
        logged.push_back(std::stoi(line.substr(line.rfind(';', line.rfind(';') - 1) + 1)));
    ASSERT_EQ(logged.size(), 2u + 4 * calls);
    std::ifstream in(state.stateFile());
    const auto kept = nlohmann::json::parse(in).at("sessoes").get<std::vector<int>>();
    EXPECT_EQ(kept, std::vector<int>(logged.end() - 100, logged.end()));
    for (int session : kept) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%06d|1", session);
        EXPECT_THAT(lib.call("ConsultarNumeroSessao", 3, code, session), StartsWith(prefix));
    }
    EXPECT_EQ(lib.call("DesbloquearSAT", 4, code), "000004|17005|SAT já desbloqueado||");
#endif
}

TEST_F(LibrarySafety, MalformedCallsGetAnAnswer) {
    EXPECT_EQ(lib.call("ConsultarSAT", -5), "-00005|08097|Número de sessão inválido||");
    EXPECT_EQ(lib.call("ConsultarSAT", 1000000), "1000000|08097|Número de sessão inválido||");
    EXPECT_EQ(lib.call("ConsultarStatusOperacional", 1, static_cast<const char*>(nullptr)),
              "000001|10001|Código de ativação inválido||");
    EXPECT_EQ(lib.call("ConfigurarInterfaceDeRede", 2, static_cast<const char*>(nullptr),
                       static_cast<const char*>(nullptr)),
              "000002|12001|Código de ativação inválido||");
    // The sale and the cancellation answer every error in their own layout, with CCCC.
    EXPECT_EQ(lib.call("EnviarDadosVenda", 0, code, "<CFe/>"),
              "000000|06097|0000|Número de sessão inválido||");
    EXPECT_EQ(lib.call("CancelarUltimaVenda", -1, code, "CFe", "<CFeCanc/>"),
              "-00001|07097|0000|Número de sessão inválido||");
}

TEST_F(LibrarySafety, FailuresAreTheUnknownErrorInTheOperationsLayout) {
    prepare();
    // A key the module cannot use: the sale fails halfway and leaves the state as it was.
    nlohmann::json saved;
    std::ifstream(state.stateFile()) >> saved;
    saved["chavePrivada"] = "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
    std::ofstream(state.stateFile()) << saved.dump();
    EXPECT_THAT(lib.call("EnviarDadosVenda", 3, code, saleDocument(1).c_str()),
                StartsWith("000003|06099|0000|Erro desconhecido||"));
    nlohmann::json after;
    std::ifstream(state.stateFile()) >> after;
    EXPECT_EQ(after.at("ultimoNumero"), 0);

    // A state file below a file: the module's files cannot even be locked.
    portable::setVariable("MFE_EMULADOR_ESTADO", (state.stateFile() / "estado.json").string());
    EXPECT_THAT(lib.call("CancelarUltimaVenda", 4, code, "CFe", "<CFeCanc/>"),
                StartsWith("000004|07099|0000|Erro desconhecido||"));
    EXPECT_THAT(lib.call("ConsultarSAT", 5), StartsWith("000005|08099|Erro desconhecido||"));
    portable::setVariable("MFE_EMULADOR_ESTADO", state.stateFile().string());
}

TEST_F(LibrarySafety, TheDelayVariableSlowsEveryAnswer) {
    portable::setVariable("MFE_EMULADOR_ATRASO_MS", "300");
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = lib.call("ConsultarSAT", 1);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    portable::unsetVariable("MFE_EMULADOR_ATRASO_MS");
    EXPECT_EQ(answer, "000001|08000|SAT em Operação||");
    EXPECT_GE(elapsed, std::chrono::milliseconds(300));
}

} // namespace
} // namespace emulator_test
