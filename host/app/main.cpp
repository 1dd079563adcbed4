/*
 * Hands the command line to RunGstBuilder and returns its exit status.
 */
#include "builderapp.h"

int main(int argc, char **argv)
{
    return velkora::host::RunGstBuilder(argc, argv);
}
