#pragma once
// The operator's side of a lost database server. The database layer finds a
// lost session (Connection::LinkLost, db::SetLinkWatcher); this tells the
// operator once per loss, in plain words, that the server cannot be reached,
// and writes on the status line when a server answers again. The message box
// comes from the event loop, after the operation that found the loss has
// returned, so that nothing runs inside a database call. Further failures
// while the server is away say nothing more; a loss after the server was
// back is told again.
#include <QString>

// The message of a lost server.
QString LinkLostText();
// The status-line texts while the server is away and once it answers again.
QString LinkLostStatus();
QString LinkBackStatus();

// Installs the watcher of the database layer (the start sequence does; once
// is enough, again changes nothing). Uninstall takes it away (tests).
void InstallLinkNotice();
void UninstallLinkNotice();

// For callers that find the server gone themselves (a reconnection that
// failed): told once, as a loss the database layer found.
void AnnounceLinkLost();
// A loss has been told and no server has answered since.
bool LinkLossAnnounced();
