// Design data of the five windows: every control with its place (twips), design text and
// start state.
#pragma once

#include <span>

#include "platform/form_model.h"

namespace kestrane {

// Dizav (the calculator), EffCon, Discl, Phases, About, Solve.
std::span<const FormDesign> KestraneForms();

}  // namespace kestrane
