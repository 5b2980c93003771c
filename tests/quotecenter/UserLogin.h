#pragma once

namespace QuoteCenterTest {

// Logs a made-up user in through CUserMngCenter and waits for the answer of the back end's
// login route, which the caller has set up (with the deployment's password prefix).
void LogInThroughUserCenter();

} // namespace QuoteCenterTest
