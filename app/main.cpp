#include "ComponentList.h"

int main(int, char**)
{
    InstallComponentList();
    return 0;
}
