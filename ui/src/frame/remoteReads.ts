import { createQueryClient } from './queryCache';

// The one cache of remote reads of the front end. The views reach it through its provider; the stores
// that read the player's records outside any view (the gold at sign-in) reach it here.
export const remoteReads = createQueryClient();
