/*
 * Holds the one shared set of window pointers, built on first use.
 */
#include "Forms.h"

TForms &Forms()
{
    static TForms forms;
    return forms;
}
