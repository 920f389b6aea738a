#pragma once
// The busy (hourglass) and normal mouse pointer over the whole program.

namespace brv {

void BusyPointer();
void NormalPointer();
bool pointerIsBusy();

}  // namespace brv
