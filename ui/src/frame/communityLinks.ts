// The community's chat and code pages, opened in the player's browser by the program.
export const COMMUNITY_LINKS = [
  { label: 'Discord', href: 'https://discord.gg/korvash' },
  { label: 'GitHub', href: 'https://github.com/korvash' },
] as const;
