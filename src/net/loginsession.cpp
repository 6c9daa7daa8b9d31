/*
 * Holds the login record in a function-local static, built on the first call and shared by
 * reference with every caller.
 */
#include "net/loginsession.h"

SLoginSession& LoginSession()
{
    static SLoginSession session;
    return session;
}
