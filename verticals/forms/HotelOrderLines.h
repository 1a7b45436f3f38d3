#pragma once
// The consumption-line commands of the bill form's hospitality mode, as a
// hospitality-mode service chained onto the one installed before it: the
// gift (command 4) with the supervisor box, the return (command 11 and the
// tool bars' "AddLike"), the stop and restart of time billing (command
// 1057), the technician list of a labour service, the technician or room a
// picker hands back (InsertMtlEx) and the mode's prints (HotelTickets.h).
// Everything else goes on to the service before it.
#include "verticals/HotelLines.h"

class clsHotel;
namespace forms { class Form; }

// The supervisor box (the input dialog's user mode) and the billing-method
// box (its rate mode), modal over the main window.
class DialogLineQuestions : public HotelLineQuestions {
public:
    bool AskSupervisor(QString& user, QString& pwd) override;
    bool AskRateType(int& rateType) override;
};

// The working stay record of the context (null outside the mode or before
// the mode made it).
clsHotel* WorkingStayOf(const OrderContext& ctx);
// The stay record the form was opened with (null when none is kept).
const clsHotel* CallerStayOf(const OrderContext& ctx);

// The technician list (the browse form's list of product 262) as a modal
// picker over the calling form; a free technician goes back to the
// caller's InsertMtlEx with his queue number.
void ShowTechnicianList(forms::Form* caller);
// The room list (product 264) the same way; a free room (state 0) goes back
// to the caller's InsertMtlEx.
void ShowRoomList(forms::Form* caller);

// Installs the service once (later calls do nothing); the bill windows'
// technician picker is installed with it.
void InstallHotelLineCommands();
