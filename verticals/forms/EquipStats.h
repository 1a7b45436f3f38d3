#pragma once
// The equipment day counts in the report window: the builder of the
// day-count report and the whole-month recount of its pop-up command.
void InstallEquipStats();
