#pragma once
#include <initializer_list>

// Signals that ask a run to end in order: the handler only notes the request, and the run's own
// loop takes it where ending is safe (cancelling a transfer, closing the window).
void CatchStopSignals(std::initializer_list<int> signals);
// Whether a stop was asked for since the last call; the request is used up.
bool TakeStopRequest();
