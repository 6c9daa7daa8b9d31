/*
 * Starts and ends networking around one shared connection object.
 */
#include "net/network.h"

#include "appbase/errormsg.h"
#include "net/qenconnection.h"

bool InitNetwork(bool (*startLibrary)())
{
    if (startLibrary && !startLibrary()) {
        ErrorMsg("Failed to load Winsock library!");
        return false;
    }
    // The result is not needed: the call makes sure the connection exists once the library has
    // started, and does not wait for a later first use.
    InstanceCQenConnection();
    return true;
}

void ShutdownNetwork()
{
    InstanceCQenConnection().Disconnect();
}

CQenConnection& InstanceCQenConnection()
{
    static CQenConnection connection;
    return connection;
}
