// Every control on a phone is big enough for a finger, in a language of long words as in one that says "Home" in a
// single character. A window as narrow as a phone, whose browser reports a mouse, gets the same.
import { PHONE } from "./support/index.js";
import { touchTargetStory } from "./support/touch-targets.js";

touchTargetStory("English and Korean", {
  "phone, light": { ...PHONE, colorScheme: "light" },
  "phone, dark, Korean": { ...PHONE, colorScheme: "dark", language: "ko" },
  "narrow window, dark": { viewport: { width: 360, height: 740 }, colorScheme: "dark" },
});
