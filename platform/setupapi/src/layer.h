#pragma once
// The listing layer's life: started when the module holding it is loaded, stopped when it goes.
namespace platform::setupapi {

// Forgets every collection read, starts watching USB arrivals and reads what is present.
void StartLayer();
void StopLayer();

} // namespace platform::setupapi
