#pragma once
// The library's own control classes that the skin's layouts may name as elements ("JoyKey" builds a
// CJoyKeyUI), in registration order.

#include <skinkit/builder.h>

#include <span>

struct CustomControlClass {
    const wchar_t* className; // the registered text: "C" + element name + "UI"
    DuiLib::CreateClass create;
};

// Every class of the table, in registration order.
std::span<const CustomControlClass> CustomControlClasses();

// Registers every class of the table with the kit's control factory.
void RegisterCustomControls();
