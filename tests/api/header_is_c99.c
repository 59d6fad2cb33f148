/* The header stands on its own in C99, and its records have the same layout there. */
#include "jexQiv.h"

typedef char ParametersArePacked[offsetof(QivCreateImageParameters, LogoHeight) == 48 ? 1 : -1];
typedef char StatusHasFourBytes[sizeof(QivResultType) == 4 ? 1 : -1];
