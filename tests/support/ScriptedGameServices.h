// A game-services client whose answers the test decides: sign-in succeeds or
// fails with an error text, on the Nth poll after the request; score reports
// are recorded and always accepted. Install it with engine::social::SetClient;
// the world's social system polls it each frame, or call Poll by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/social/GameServices.h"
#include "engine/social/SocialSystem.h"

namespace testing_support {

class ScriptedGameServices : public engine::social::GameServicesClient {
 public:
  struct SignInAnswer {
    bool success = true;
    std::string error;
    int afterPolls = 1;  // answered on this poll after the request (1: the next one)
  };
  struct Report {
    std::int64_t score;
    std::string leaderboardId;
    friend bool operator==(const Report&, const Report&) = default;
  };

  // How the next sign-in requests are answered.
  SignInAnswer nextSignIn;

  int activations = 0;
  int signInRequests = 0;
  int leaderboardShows = 0;
  std::vector<Report> reports;

  void Activate() override { ++activations; }
  void Authenticate(SignInCallback done) override {
    ++signInRequests;
    pending.push_back({nextSignIn, nextSignIn.afterPolls, std::move(done)});
    if (engine::World* world = engine::World::CurrentOrNull()) world->GetOrAddSystem<engine::social::SocialSystem>();
  }
  bool IsAuthenticated() const override { return signedIn; }
  void ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback done) override {
    reports.push_back({score, leaderboardId});
    if (done) done(signedIn);
  }
  void ShowLeaderboardUI() override { ++leaderboardShows; }
  void Poll() override {
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();) {
      if (--it->pollsLeft <= 0) {
        due.push_back(std::move(*it));
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& p : due) {
      if (p.answer.success) signedIn = true;
      if (p.done) p.done(p.answer.success, p.answer.error);
    }
  }

  bool SignInPending() const { return !pending.empty(); }
  void SignOut() { signedIn = false; }

 private:
  struct Pending {
    SignInAnswer answer;
    int pollsLeft;
    SignInCallback done;
  };
  std::vector<Pending> pending;
  bool signedIn = false;
};

}  // namespace testing_support
