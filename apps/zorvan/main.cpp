#include <cstdio>

int main() {
  std::puts("Zorvan: the screens are not built yet.");
  return 0;
}
