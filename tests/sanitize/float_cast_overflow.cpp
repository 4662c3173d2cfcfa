// Converts its argument, a decimal number, to a 16-bit integer the way the link's encoders do.
// Under the sanitizer build a value beyond the integer's range stops the program with a report;
// a value within it is printed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const float v = std::strtof(argv[1], nullptr);
    const auto tenths = static_cast<std::int16_t>(v * 10.0f);
    std::printf("%d\n", tenths);
    return 0;
}
