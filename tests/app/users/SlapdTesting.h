#pragma once

// A directory server of the tests' own: Debian's slapd run as the current
// user on 127.0.0.1 and a free port, with its configuration, schema and
// database in a fresh folder (never the system's service), stopped by its
// process id when the object goes.
//
// The schema names what the users import asks for (sAMAccountName,
// objectCategory, the classes user and group with name, member and mail);
// the server answers at most kSizeLimit entries per search except through
// pages. With TLS it has a certificate for 127.0.0.1 made by the set-up;
// clients trust it through LDAPTLS_CACERT, which the first server sets for
// the whole test program (the LDAP library reads it once).
//
// The directory: "Ann Smith" (two mails), "Bob Jones" (none), nine "User
// N" accounts, a machine account "PC1$" (category computer), groups "Sales" (Ann, Bob),
// "Support" (User 1) and "R&D (Labs)" (Ann, mail rd@example.test).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/foundation/support/FileTesting.h"

namespace slapd_testing {

inline constexpr int kSizeLimit = 5;
inline constexpr const char* kBase = "dc=example,dc=test";
inline constexpr const char* kBindDn = "cn=admin,dc=example,dc=test";
inline constexpr const char* kBindPassword = "s3cret pass";

inline std::string TestSchema() {
  return "attributetype ( 1.3.6.1.4.1.55555.1.1 NAME 'sAMAccountName' EQUALITY caseIgnoreMatch "
         "SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
         "attributetype ( 1.3.6.1.4.1.55555.1.2 NAME 'objectCategory' EQUALITY caseIgnoreMatch "
         "SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
         "objectclass ( 1.3.6.1.4.1.55555.2.1 NAME 'user' SUP top STRUCTURAL MUST cn "
         "MAY ( name $ sAMAccountName $ objectCategory $ mail ) )\n"
         "objectclass ( 1.3.6.1.4.1.55555.2.2 NAME 'group' SUP top STRUCTURAL MUST cn "
         "MAY ( name $ member $ mail ) )\n";
}

inline std::string UserLdif(const std::string& name, const std::string& account,
                            const std::vector<std::string>& mails,
                            const std::string& category = "person") {
  std::string ldif = "dn: cn=" + name + ",dc=example,dc=test\nobjectClass: user\ncn: " + name +
                     "\nname: " + name + "\nsAMAccountName: " + account +
                     "\nobjectCategory: " + category + "\n";
  for (const std::string& mail : mails) ldif += "mail: " + mail + "\n";
  return ldif + "\n";
}

inline std::string GroupLdif(const std::string& cn, const std::string& name,
                             const std::vector<std::string>& members, const std::string& mail = "") {
  std::string ldif = "dn: cn=" + cn + ",dc=example,dc=test\nobjectClass: group\ncn: " + cn +
                     "\nname: " + name + "\n";
  for (const std::string& member : members) ldif += "member: cn=" + member + ",dc=example,dc=test\n";
  if (!mail.empty()) ldif += "mail: " + mail + "\n";
  return ldif + "\n";
}

inline std::string TestDirectoryLdif() {
  std::string ldif =
      "dn: dc=example,dc=test\nobjectClass: dcObject\nobjectClass: organization\no: Example\n"
      "dc: example\n\n";
  ldif += UserLdif("Ann Smith", "ann", {"ann@example.test", "a.smith@example.test"});
  ldif += UserLdif("Bob Jones", "bob", {});
  for (int i = 1; i <= 9; ++i) ldif += UserLdif("User " + std::to_string(i), "user" + std::to_string(i), {});
  // A machine account: a user object, but no person.
  ldif += UserLdif("PC1$", "PC1$", {}, "computer");
  ldif += GroupLdif("Sales", "Sales", {"Ann Smith", "Bob Jones"});
  ldif += GroupLdif("Support", "Support", {"User 1"});
  // A name with the characters a filter must escape.
  ldif += GroupLdif("RD", "R&D (Labs)", {"Ann Smith"}, "rd@example.test");
  return ldif;
}

class TSlapd {
 public:
  explicit TSlapd(bool tls) {
    if (!std::filesystem::exists("/usr/sbin/slapd") || !std::filesystem::exists("/usr/sbin/slapadd") ||
        !std::filesystem::exists("/usr/lib/ldap/back_mdb.so")) {
      return;
    }
    // Made before any server, TLS or not, so that the trust is in place
    // before the LDAP library first reads its settings.
    if (!MakeCertificate() && tls) return;
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) StartOnce(attempt, tls);
  }
  ~TSlapd() { Stop(); }
  TSlapd(const TSlapd&) = delete;
  TSlapd& operator=(const TSlapd&) = delete;

  bool Ready() const { return pid_ > 0; }
  std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }
  const support_testing::TTempFolder& Folder() const { return folder_; }

 private:
  // The certificate and key for 127.0.0.1 that every TLS server of this
  // program uses, made once; LDAPTLS_CACERT names the certificate, as the
  // LDAP library reads its TLS settings once per program.
  struct TTestCertificate {
    TTestCertificate() {
      made = Run({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                  folder.File("key.pem"), "-out", folder.File("cert.pem"), "-days", "2", "-subj",
                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                 folder.File("openssl.log")) == 0;
      if (made) setenv("LDAPTLS_CACERT", folder.File("cert.pem").c_str(), 1);
    }
    support_testing::TTempFolder folder;
    bool made = false;
  };
  static const TTestCertificate& Certificate() {
    static const TTestCertificate certificate;
    return certificate;
  }
  bool MakeCertificate() { return Certificate().made; }

  void StartOnce(int attempt, bool tls) {
    const std::string prefix = folder_.Path() + "try" + std::to_string(attempt) + "-";
    const std::string db = prefix + "db";
    std::filesystem::create_directories(db);
    std::ofstream(prefix + "test.schema") << TestSchema();
    std::ofstream(prefix + "data.ldif") << TestDirectoryLdif();
    std::string conf = "include /etc/ldap/schema/core.schema\n"
                       "include /etc/ldap/schema/cosine.schema\n"
                       "include " + prefix + "test.schema\n"
                       "pidfile " + prefix + "slapd.pid\n"
                       "modulepath /usr/lib/ldap\nmoduleload back_mdb\n";
    if (tls) {
      conf += "TLSCertificateFile " + Certificate().folder.File("cert.pem") +
              "\nTLSCertificateKeyFile " + Certificate().folder.File("key.pem") + "\n";
    }
    conf += "sizelimit size.soft=" + std::to_string(kSizeLimit) + " size.hard=" +
            std::to_string(kSizeLimit) + " size.prtotal=unlimited\n"
            "database mdb\nmaxsize 10485760\nsuffix \"" + kBase + "\"\nrootdn \"" + kBindDn +
            "\"\nrootpw \"" + kBindPassword + "\"\ndirectory " + db + "\naccess to * by * read\n";
    std::ofstream(prefix + "slapd.conf") << conf;
    if (Run({"/usr/sbin/slapadd", "-f", prefix + "slapd.conf", "-l", prefix + "data.ldif"},
            prefix + "slapadd.log") != 0) {
      return;
    }
    port_ = FreePort();
    pid_ = Start({"/usr/sbin/slapd", "-f", prefix + "slapd.conf", "-h",
                  "ldap://127.0.0.1:" + std::to_string(port_) + "/", "-d", "0"},
                 prefix + "slapd.log");
    for (int i = 0; i < 200 && Alive(); ++i) {
      if (Answers()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Stop();
  }

  bool Answers() const {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
  }
  bool Alive() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      return false;
    }
    return true;
  }
  static uint16_t FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
  }
  static pid_t Start(const std::vector<std::string>& arguments, const std::string& log) {
    const pid_t pid = fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      if (std::FILE* out = std::freopen(log.c_str(), "w", stdout)) dup2(fileno(out), 2);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }
  static int Run(const std::vector<std::string>& arguments, const std::string& log) {
    const pid_t pid = Start(arguments, log);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }

  support_testing::TTempFolder folder_;
  uint16_t port_ = 0;
  pid_t pid_ = 0;
};

}  // namespace slapd_testing
