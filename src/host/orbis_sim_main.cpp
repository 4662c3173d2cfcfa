#include <cstdio>

int main() {
    std::fputs("orbis-sim: host not built yet\n", stderr);
    return 1;
}
