/*
 * Creates the shared queue once, even if several threads ask first together.
 */
#include "tcglobalvar.h"

tcglobalvar::tcglobalvar() = default;

tcglobalvar* tcglobalvar::GetInstance()
{
    static tcglobalvar* const instance = createInstance();
    return instance;
}

tcglobalvar* tcglobalvar::createInstance()
{
    return new tcglobalvar;
}
