#pragma once

// A MariaDB server of the tests' own: Debian's mariadbd run as the current
// user on 127.0.0.1 and a free port, with its data in a fresh folder, never
// the system's service. It is set up with one user and databases whose names
// hold characters that break naive quoting, and stopped (by its process id)
// when the object goes.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/foundation/support/FileTesting.h"

namespace mariadb_testing {

inline constexpr const char* kUser = "tally";
// ";" and "}" end values of a careless connection string; the quotes end SQL
// texts.
inline constexpr const char* kPassword = "p;w}d'\"1";
inline constexpr const char* kDatabase = "web `log's -- db";
inline constexpr const char* kOtherDatabase = "mail";
inline constexpr const char* kTable = "hits `a' b--c";
inline constexpr const char* kTimeColumn = "when `x'";

class TMariaDb {
 public:
  TMariaDb() {
    if (!std::filesystem::exists("/usr/sbin/mariadbd") ||
        !std::filesystem::exists("/usr/bin/mariadb-install-db")) {
      return;
    }
    user_ = getpwuid(getuid())->pw_name;
    // A busy machine can lose the port to another process between choosing
    // and binding it, or answer the first client late: try afresh a few times.
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) StartOnce(attempt);
  }
  ~TMariaDb() { Stop(); }
  TMariaDb(const TMariaDb&) = delete;
  TMariaDb& operator=(const TMariaDb&) = delete;

  bool Ready() const { return pid_ > 0; }
  // The server name an input is given: "127.0.0.1:<port>".
  std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }

  // Runs SQL as the server's root through its socket; true on success.
  bool Sql(const std::string& script) const {
    const std::string path = folder_.Path() + "script.sql";
    std::ofstream(path, std::ios::binary) << script;
    return Run({"/usr/bin/mariadb", "--no-defaults", "-uroot", "--socket=" + socket_,
                "-e", "source " + path},
               folder_.Path() + "client.log") == 0;
  }

 private:
  void StartOnce(int attempt) {
    const std::string prefix = folder_.Path() + "try" + std::to_string(attempt) + "-";
    const std::string data = prefix + "data";
    if (Run({"/usr/bin/mariadb-install-db", "--no-defaults", "--datadir=" + data,
             "--user=" + user_, "--auth-root-authentication-method=normal", "--skip-test-db"},
            prefix + "install.log") != 0) {
      return;
    }
    port_ = FreePort();
    socket_ = prefix + "mysqld.sock";
    pid_ = Start({"/usr/sbin/mariadbd", "--no-defaults", "--datadir=" + data, "--user=" + user_,
                  "--bind-address=127.0.0.1", "--port=" + std::to_string(port_),
                  "--socket=" + socket_, "--skip-log-bin", "--innodb-buffer-pool-size=16M",
                  "--log-error=" + prefix + "error.log", "--pid-file=" + prefix + "mysqld.pid"});
    for (int i = 0; i < 1200 && Alive() && !std::filesystem::exists(socket_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    bool answers = false;
    for (int i = 0; i < 40 && !answers && Alive() && std::filesystem::exists(socket_); ++i) {
      answers = Sql("SELECT 1;");
      if (!answers) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    if (!answers || !Sql(SetUpScript())) Stop();
  }

  // False once the server has exited (it is then reaped).
  bool Alive() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      return false;
    }
    return true;
  }

  static std::string SetUpScript() {
    return std::string(
               "CREATE USER 'tally'@'127.0.0.1' IDENTIFIED BY 'p;w}d\\'\"1';\n"
               "CREATE DATABASE `web ``log's -- db`;\n"
               "CREATE DATABASE `mail`;\n"
               "GRANT ALL ON *.* TO 'tally'@'127.0.0.1';\n"
               "CREATE TABLE `web ``log's -- db`.`hits ``a' b--c` "
               "(`when ``x'` DATETIME, `user name` VARCHAR(40), size BIGINT) ENGINE=MyISAM;\n"
               "INSERT INTO `web ``log's -- db`.`hits ``a' b--c` VALUES "
               "('2024-03-01 10:00:00','ann',1),('2024-03-05 12:30:15','bob',2),"
               "('2024-02-01 00:00:00','cy',3);\n"
               "CREATE TABLE `web ``log's -- db`.`other` (id INT) ENGINE=MyISAM;\n"
               "CREATE TABLE `mail`.`messages` (id INT) ENGINE=MyISAM;\n");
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

  static pid_t Start(const std::vector<std::string>& arguments, const std::string& log = "") {
    const pid_t pid = fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      if (!log.empty()) {
        if (std::FILE* out = std::freopen(log.c_str(), "w", stdout)) dup2(fileno(out), 2);
      }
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
  std::string user_;
  std::string socket_;
  uint16_t port_ = 0;
  pid_t pid_ = 0;
};

}  // namespace mariadb_testing
