// Pobbel the Mottlepuff.
#include <cstdio>

int main(int argc, char** argv) {
  std::puts("Pobbel the Mottlepuff");
  return 0;
}
