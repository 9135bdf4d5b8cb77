// The check of touch-targets.test.js in more languages, in a file of its own so that it runs beside that one.
import { touchTargetStoryInLanguages } from "./support/touch-targets.js";

touchTargetStoryInLanguages(["zh-Hans", "zh-Hant", "ja", "th", "vi", "hi"]);
