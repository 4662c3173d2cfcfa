/*
 * Passes the arguments after argv[0] to run_orbis_sim and exits with its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "host/host_run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return orbis::run_orbis_sim(args, std::cout, std::cerr);
}
