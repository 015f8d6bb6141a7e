#include <cstdio>

int main() {
  std::printf("Vorlex Tallador Ambertin 4.3 (version %s)\n", TALLADOR_VERSION);
  return 0;
}
