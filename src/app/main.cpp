#include <cstdio>

int main()
{
    std::printf("quenmark: nothing beyond the platform core is built yet; exiting.\n");
    return 0;
}
