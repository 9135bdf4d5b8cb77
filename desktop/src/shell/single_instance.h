// Only one process may serve a data folder, and starting the program again brings that one forward. A start that
// finds the program quitting waits for it to end, and then serves in its place.
#pragma once

#include <functional>

#include "base/folder_claim.h"

namespace vendalune {

/// The name under which the system keeps what is shared by the starts of the program on this folder.
std::string instance_name(const Path& data_dir);

/// True when this process is now the one instance: it holds the folder (base/folder_claim.h) until it ends, however it
/// ends. False when the program runs on the folder already, and has taken this start. A failure, which names the
/// folder, when anything else holds it, when the program that holds it does not end within half a minute of quitting,
/// or when it cannot be claimed at all; the folder is made if need be.
Result<bool> claim_instance(const Path& data_dir);

/// From now on calls `on_second_instance`, on a thread of its own, for every later start that found the claim taken.
/// A start that came between the claim and this call is not lost.
void watch_second_starts(std::function<void()> on_second_instance);

/// Later starts are told from now on that this program is ending, and wait to take its place. Called before the
/// server stops, since nothing would show a window for them while it does. Safe on any thread.
void announce_quitting();

/// Announces that this program is quitting, and only then gives up the claim, for a process that goes on for a moment
/// without it, such as one that starts the program again in its place: a start that came meanwhile waits, and either
/// it or that program serves. Called once, on any thread, after `claim_instance` returned true.
void release_instance();

// Each operating system has its own version of the following, which `claim_instance` uses.

/// What the program that holds the folder answered a start.
enum class Knock {
  /// It will bring its window forward.
  Taken,
  /// It is quitting, or has just ended.
  Ending,
  /// Nothing that this start may trust answered: the folder is another's, or its program does not answer.
  Unanswered,
};

/// Answers, from a thread of its own, every later start that still waits for an answer: it is taken when
/// `take_start()` is true, and told that this program is ending when it is false. A start that gave up before this
/// program came to it is never answered, nor counted as taken. Called while this process holds the claim.
void open_door(const Path& data_dir, std::function<bool()> take_start);

/// Tells the program that holds the folder of this start, if that is this user's program on this very folder.
Knock knock(const Path& data_dir);

}  // namespace vendalune
