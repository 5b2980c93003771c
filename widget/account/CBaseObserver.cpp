/*
 * Runs the payload type registration for each observer built; the virtual hooks do nothing.
 */
#include "CBaseObserver.h"

#include "AccountPayloads.h"

CBaseObserver::CBaseObserver(QObject* parent) : QObject(parent)
{
    RegisterObserverPayloadTypes();
}

CBaseObserver::~CBaseObserver() = default;

void CBaseObserver::ResetData() {}

void CBaseObserver::NotifyPanels() {}
