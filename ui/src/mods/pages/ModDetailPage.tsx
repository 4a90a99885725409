import { useState } from 'react';
import { useParams, useSearchParams } from 'react-router';
import type { CatalogueModDetail, CatalogueModVersion } from '../browse/modDetailQuery';
import { Button, ButtonColor } from '../../components/Button';
import { Tooltip } from '../../components/Tooltip';
import { profileOf } from '../../editions/channels';
import type { InstalledMod } from '../../platform/records';
import { TickIcon } from '../../components/icons/queueIcons';
import { DownloadsIcon } from '../../components/icons/catalogueIcons';
import { ENABLING_COLOURS, enablingText } from '../browse/CatalogueItemActions';
import { channelOfQuery } from '../browse/modLinks';
import { useModDetail } from '../browse/modDetailQuery';
import { countText, shortDateText } from '../browse/modText';
import { TagList } from '../browse/TagList';
import { fileSizeText } from '../fileSize';
import { useModsOf } from '../installedModsStore';
import { editModFile } from '../actions/editModFile';
import { installModVersion, latestVersion } from '../actions/installMod';
import { openModFolder } from '../actions/openModFolder';
import { removeCatalogueMod } from '../actions/removeMod';
import { toggleModEnabled, toggleModFile } from '../actions/toggleMod';
import { modKind, passesToolTest } from '../modKinds';
import { useEnsuredModList } from '../modList';
import { Gallery } from './Gallery';
import { DetailsRow, FolderRow, ModPage } from './ModPageFrame';
import { useModFolder } from './useModFolder';
import '../modBadge.css';
import '../fileType.css';

export function ModDetailPage() {
  const { modId = '' } = useParams();
  const [query] = useSearchParams();
  const channel = channelOfQuery(query);
  const profile = profileOf(channel);
  const catalogueId = Number.parseInt(modId, 10);
  const detail = useModDetail(catalogueId);
  const listed = useEnsuredModList(profile);
  const installed = useModsOf(profile).find((mod) => mod.apiModId === catalogueId);
  const folder = useModFolder(profile, installed?.id);
  const [installing, setInstalling] = useState(false);

  const install = (mod: CatalogueModDetail, version: CatalogueModVersion) => {
    if (installing) return;
    setInstalling(true);
    installModVersion(channel, mod, version, () => setInstalling(false));
  };

  // An address without a number names no mod. Whether the mod is installed is known once the list is.
  if ((detail.isPending && Number.isInteger(catalogueId)) || (detail.data && !listed)) {
    return (
      <ModPage channel={channel}>
        <p className="mod-page__note">Loading mod details...</p>
      </ModPage>
    );
  }
  if (!detail.data) {
    return (
      <ModPage channel={channel}>
        <p className="mod-page__note mod-page__note--error">Failed to load mod.</p>
      </ModPage>
    );
  }
  const mod = detail.data;
  const latest = latestVersion(mod);
  const isTool = installed !== undefined && passesToolTest(installed.files);
  return (
    <ModPage channel={channel}>
      <header className="mod-page__header">
        <h1 className="mod-page__title">{mod.name}</h1>
        <p className="mod-page__byline">
          by {mod.author} · <DownloadsIcon /> {countText(mod.totalDownloads)} downloads
        </p>
        <div className="mod-page__tags">
          <TagList tags={mod.tags} />
        </div>
      </header>
      {mod.images.length > 0 && <Gallery name={mod.name} images={mod.images} />}
      <div className="mod-page__columns">
        <main className="mod-page__main">
          <p className="mod-page__description">{mod.description}</p>
          <section className="mod-section">
            <h2 className="mod-section__title">Versions</h2>
            {mod.versions.map((version) => (
              <div key={version.id} className="mod-version">
                <div className="mod-version__head">
                  <span className="mod-version__name">v{version.version}</span>
                  {version.isLatest && <span className="mod-badge mod-badge--latest">Latest</span>}
                  <span className="mod-version__spacer" />
                  {installed?.installedVersionId === version.id ? (
                    <span className="mod-badge mod-badge--installed">
                      <TickIcon size={10} /> Installed
                    </span>
                  ) : (
                    <Button colour={ButtonColor.GREEN} compact disabled={installing} onClick={() => install(mod, version)}>
                      Install
                    </Button>
                  )}
                </div>
                <div className="mod-version__facts">
                  {version.gameVersion && <span>Game: {version.gameVersion}</span>}
                  <span>{fileSizeText(version.fileSize)}</span>
                  <span>{countText(version.downloadCount)} downloads</span>
                  <span>{shortDateText(version.createdAt)}</span>
                </div>
                {version.changelog && <p className="mod-version__changelog">{version.changelog}</p>}
              </div>
            ))}
          </section>
          {installed && installed.files.length > 0 && <InstalledFiles profile={profile} mod={installed} />}
        </main>
        <aside className="mod-page__side">
          <section className="mod-card-box mod-actions">
            {installed ? (
              <>
                {isTool ? (
                  <Button colour={ButtonColor.GRAY} onClick={() => void openModFolder(profile, installed.id)}>
                    Open Folder
                  </Button>
                ) : (
                  <Button colour={ENABLING_COLOURS[enablingText(installed)]} onClick={() => void toggleModEnabled(profile, installed)}>
                    {enablingText(installed)}
                  </Button>
                )}
                {latest && latest.version !== installed.installedVersion && (
                  <Button colour={ButtonColor.BLUE} disabled={installing} onClick={() => install(mod, latest)}>
                    Update to v{latest.version}
                  </Button>
                )}
                <Button colour={ButtonColor.RED} onClick={() => void removeCatalogueMod(profile, installed)}>
                  Remove
                </Button>
              </>
            ) : (
              <Button colour={ButtonColor.GREEN} disabled={installing || !latest} onClick={() => latest && install(mod, latest)}>
                {installing ? 'Installing...' : 'Install'}
              </Button>
            )}
          </section>
          <section className="mod-card-box mod-details">
            <h2 className="mod-section__title">Details</h2>
            <DetailsRow label="Author">{mod.author}</DetailsRow>
            <DetailsRow label="Latest Version">{latest?.version ?? '—'}</DetailsRow>
            {latest?.gameVersion && <DetailsRow label="Game Version">{latest.gameVersion}</DetailsRow>}
            <DetailsRow label="Total Downloads">{countText(mod.totalDownloads)}</DetailsRow>
            <DetailsRow label="Created">{shortDateText(mod.createdAt)}</DetailsRow>
            <DetailsRow label="Updated">{shortDateText(mod.updatedAt)}</DetailsRow>
            {installed && (
              <>
                <DetailsRow label="Installed">v{installed.installedVersion}</DetailsRow>
                {modKind(installed) === 'load-ordered' && <DetailsRow label="Load Order">#{installed.loadOrder}</DetailsRow>}
                {folder && <FolderRow path={folder} onOpen={() => void openModFolder(profile, installed.id)} />}
              </>
            )}
          </section>
        </aside>
      </div>
    </ModPage>
  );
}

const FILE_TYPES = new Set(['k7z', 'xml']);

function InstalledFiles({ profile, mod }: { profile: string; mod: InstalledMod }) {
  const enabled = mod.files.filter((file) => file.enabled).length;
  // A map goes into the maps folder whole: a file of it deployed alone would land in the game folder.
  const switchable = !mod.isMap && !passesToolTest(mod.files);
  return (
    <section className="mod-section">
      <h2 className="mod-section__title">
        Installed Files
        {mod.files.length > 1 && (
          <span className="mod-section__count">
            {enabled}/{mod.files.length} enabled
          </span>
        )}
      </h2>
      {mod.files.map((file) => (
        <div key={file.filename} className={`mod-file${file.enabled ? '' : ' mod-file--disabled'}`}>
          {/* The type badge of the Installed view's file rows. */}
          <span className={`mod-file-row__type mod-file-row__type--${FILE_TYPES.has(file.type) ? file.type : 'other'}`}>{file.type}</span>
          {file.type === 'xml' ? (
            <Tooltip text="Click to edit">
              <button type="button" className="mod-file__name mod-file__name--editable" onClick={() => void editModFile(profile, mod, file)}>
                {file.filename}
              </button>
            </Tooltip>
          ) : (
            <span className="mod-file__name">{file.filename}</span>
          )}
          {file.size > 0 && <span className="mod-file__size">{fileSizeText(file.size)}</span>}
          {switchable && (
            <Tooltip text={file.enabled ? 'Disable this file' : 'Enable this file'}>
              <button
                type="button"
                className="mod-file__switch"
                aria-pressed={file.enabled}
                onClick={() => void toggleModFile(profile, mod, file)}
              >
                {file.enabled ? 'On' : 'Off'}
              </button>
            </Tooltip>
          )}
        </div>
      ))}
    </section>
  );
}
